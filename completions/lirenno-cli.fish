# fish completion for lirenno-cli. One line an option, with the commands it
# goes with: a new option is a line below.

function __lirenno_cli_command -a wanted -d 'Whether the command given is one of the wanted'
    set -l given (commandline -opc)
    set -e given[1]
    # The first word that is neither an option nor the value of one.
    set -l skip 0
    for word in $given
        if test $skip = 1
            set skip 0
        else if string match -qr -- '^(-f|--format|--compilation-format|--single-format|--into|--exclude|--journal|--save|--plan|-j|--jobs|-[^-]*[fj])$' $word
            set skip 1
        else if not string match -q -- '-*' $word
            contains -- $word (string split ' ' -- $wanted)
            return
        end
    end
    test -z "$wanted"
end

function __lirenno_cli_fields -d 'The field names after an open { or a | within one'
    set -l value (commandline -ct | string replace -r -- '^--(compilation-|single-)?format=' '')
    set -l value (string replace -r -- '^[\'"]' '' $value)
    string match -qr -- '\{[^}]*$' $value; or return
    set -l start (string replace -r -- '[^{|]*$' '' $value)
    for field in title artist album track disc year albumartist genre composer date originalyear label catalognumber releasetype discsubtitle media ext filename folder disctotal tracktotal compilation codec length bitrate samplerate channels bitdepth quality
        printf '%s%s}\n' $start $field
    end
end

function __lirenno_cli_journals -d 'The journals of the state folder and those below the current folder'
    set -l state $HOME/.local/state/lirenno
    string match -q -- '/*' "$XDG_STATE_HOME"; and set state $XDG_STATE_HOME/lirenno
    for journal in $state/*.journal
        test -f $journal; and echo $journal
    end
    __fish_complete_suffix .journal
end

complete -c lirenno-cli -f
complete -c lirenno-cli -n '__lirenno_cli_command ""' -a plan -d 'show what apply would do'
complete -c lirenno-cli -n '__lirenno_cli_command ""' -a apply -d 'rename, with a journal for undo'
complete -c lirenno-cli -n '__lirenno_cli_command ""' -a undo -d 'take the renames of a journal back'
complete -c lirenno-cli -n '__lirenno_cli_command ""' -a journals -d 'list the runs that can be taken back'
complete -c lirenno-cli -n '__lirenno_cli_command ""' -a help -d 'the help of the tool or of a command'
complete -c lirenno-cli -n '__lirenno_cli_command help' -a 'plan apply undo journals help'

complete -c lirenno-cli -s h -l help -d 'show the help'
complete -c lirenno-cli -n '__lirenno_cli_command ""' -s V -l version -d 'show the version'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -s f -l format -x -a '(__lirenno_cli_fields)' -d 'the name format'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l compilation-format -x -a '(__lirenno_cli_fields)' -d 'the named format of the tracks of compilations'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l single-format -x -a '(__lirenno_cli_fields)' -d 'the named format of the files without an album'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l no-into -d "set aside the configuration's into"
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l exclude -x -d 'leave out what the glob matches'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l one-file-system -d 'enter no folder on another file system'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l all -d 'take in the folders left out by default'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l strict -d 'count every skipped file as one not done'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l into -x -a '(__fish_complete_directories)' -d 'move the files below a folder (onto another file system by a copy)'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -l no-config -d 'read no configuration file'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -s j -l jobs -x -a '(seq 16)' -d 'read that many files at once'
complete -c lirenno-cli -n '__lirenno_cli_command undo' -s j -l jobs -x -a '(seq 16)' -d 'take back that many folders at once'
complete -c lirenno-cli -n '__lirenno_cli_command plan' -l explain -d 'show the values each name was made of'
complete -c lirenno-cli -n '__lirenno_cli_command plan' -l save -r -F -d 'save the plan, a new file'
complete -c lirenno-cli -n '__lirenno_cli_command apply' -l journal -r -F -d 'the journal to write, a new file'
complete -c lirenno-cli -n '__lirenno_cli_command apply' -l plan -r -F -d 'make exactly the renames of a saved plan'
complete -c lirenno-cli -n '__lirenno_cli_command undo' -l last -d 'the newest run not yet taken back'
complete -c lirenno-cli -n '__lirenno_cli_command "apply undo"' -l no-wait -d 'give up at once when another run works on the tree'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply undo journals"' -l json -d 'one JSON object a line'
complete -c lirenno-cli -n '__lirenno_cli_command "plan apply undo journals"' -s q -l quiet -d 'only the summary'

complete -c lirenno-cli -n '__lirenno_cli_command "plan apply"' -F
complete -c lirenno-cli -n '__lirenno_cli_command undo' -a '(__lirenno_cli_journals)'
