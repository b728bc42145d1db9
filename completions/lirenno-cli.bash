# bash completion for lirenno-cli                          -*- shell-script -*-
# Loaded by bash-completion. The commands, their options and the kinds of
# the options' values are the tables below: a new option is a word in them.

_lirenno_cli_commands="plan apply undo journals help"
_lirenno_cli_fields="title artist album track disc year albumartist genre composer date originalyear label catalognumber releasetype discsubtitle media ext filename folder disctotal tracktotal compilation codec length bitrate samplerate channels bitdepth quality"

# The options of a command; none given: those that stand before one.
_lirenno_cli_options()
{
    local walk="-f --format --compilation-format --single-format --into --no-into --exclude --one-file-system --all --strict -j --jobs --no-config --json -q --quiet -h --help"
    case $1 in
        plan) echo "$walk --save --explain" ;;
        apply) echo "$walk --journal --plan --no-wait" ;;
        undo) echo "--last --json -q --quiet -j --jobs --no-wait -h --help" ;;
        journals) echo "--json -q --quiet -h --help" ;;
        help) echo "-h --help" ;;
        *) echo "-h --help -V --version" ;;
    esac
}

# What an option takes: a format, a file, a word; nothing (status 1) for
# an option without a value. A group of short options ending in f takes the
# format.
_lirenno_cli_value()
{
    case $1 in
        -f | --format | --compilation-format | --single-format | -[!-]*f) echo format ;;
        --journal | --save | --plan) echo file ;;
        --into) echo folder ;;
        --exclude | -j | --jobs | -[!-]*j) echo word ;;
        *) return 1 ;;
    esac
}

# The names of the fields after an open "{", or after a "|" within one.
_lirenno_cli_format()
{
    local value=${cur#[\'\"]}
    [[ $value == *\{* && ${value##*\{} != *\}* ]] || return
    local part=${value##*[\{|]}
    local start=${value%"$part"} field
    for field in $_lirenno_cli_fields; do
        [[ $field == "$part"* ]] && COMPREPLY+=("$start$field}")
    done
    compopt -o nospace 2>/dev/null
}

# The journals of the state folder, by their paths, and those below the
# current folder.
_lirenno_cli_journals()
{
    local state=$HOME/.local/state/lirenno journal
    [[ ${XDG_STATE_HOME-} == /* ]] && state=$XDG_STATE_HOME/lirenno
    for journal in "$state"/*.journal; do
        [[ -f $journal && $journal == "$cur"* ]] && COMPREPLY+=("$journal")
    done
    _filedir journal
}

_lirenno_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    # The command is the first word that is neither an option nor the value
    # of one; after "--" every word is a PATH.
    local command="" i dashes=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) dashes=1 && break ;;
            --*=*) ;;
            -*) _lirenno_cli_value "${words[i]}" >/dev/null && ((i++)) ;;
            *) [[ -z $command ]] && command=${words[i]} ;;
        esac
    done

    if [[ -z $dashes ]]; then
        local kind
        if kind=$(_lirenno_cli_value "$prev"); then
            case $kind in
                format) _lirenno_cli_format ;;
                file) _filedir ;;
                folder) _filedir -d ;;
            esac
            return
        fi
        [[ $split == true ]] && return
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$(_lirenno_cli_options "$command")" -- "$cur"))
            return
        fi
    fi
    case $command in
        "") COMPREPLY=($(compgen -W "$_lirenno_cli_commands" -- "$cur")) ;;
        help) COMPREPLY=($(compgen -W "$_lirenno_cli_commands" -- "$cur")) ;;
        plan | apply) _filedir ;;
        undo) _lirenno_cli_journals ;;
    esac
} && complete -F _lirenno_cli lirenno-cli
