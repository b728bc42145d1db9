#!/usr/bin/env python3
"""Checks lirenno-cli's --json lines against the schema the README writes down.
   check_json.py COMMAND FILE
Exits 1 with the first object that does not fit."""
import base64
import json
import sys

command, path = sys.argv[1], sys.argv[2]
OUTCOMES = {"plan": {"planned", "kept", "skipped"},
            "apply": {"renamed", "kept", "skipped", "refused"},
            "undo": {"undone", "not-undone"}}
SUMMARY = {"plan": {"files", "planned", "kept", "skipped", "failed", "stopped", "not_reached", "other_files",
                    "pictures_stayed", "companions", "copied", "copy_bytes"},
           "apply": {"files", "renamed", "kept", "skipped", "failed", "refused", "stopped", "not_reached",
                     "other_files", "pictures_stayed", "companions", "copied", "copy_bytes", "journal"},
           "undo": {"undone", "not_undone", "already_back", "stopped"}}
TAGS = {"title", "artist", "album", "track", "disc", "date", "albumartist", "genre", "composer", "tracktotal",
        "disctotal", "compilation", "originalyear", "label", "catalognumber", "releasetype", "discsubtitle", "media"}
ALBUM = {"compilation", "disc", "disctotal", "tracktotal", "albumartist"}
AUDIO_NUMBERS = {"bitrate", "sample_rate", "bit_depth", "channels"}
AUDIO_TEXTS = {"codec", "quality"}
CODECS = {"MP3", "MP2", "MP1", "FLAC", "Vorbis", "Opus", "Speex", "AAC", "ALAC", "WMA", "PCM", "WavPack",
          "Musepack", "APE"}


def fail(why, obj):
    sys.exit(f"{why}: {json.dumps(obj, ensure_ascii=False)}")


def check_name(obj, key):
    value = obj[key]
    if value is None:
        return
    if not isinstance(value, str):
        fail(f"{key} is no string", obj)
    raw = obj.get(key + "_bytes")
    if raw is None:
        return
    exact = base64.b64decode(raw, validate=True)
    if exact.decode("utf-8", errors="replace") != value:
        fail(f"{key}_bytes is not {key}", obj)


STATES = {"running", "ended", "stopped", "killed", "unfinished", "undone", "partly-undone"}
objects = [json.loads(line) for line in open(path, encoding="utf-8")]
if command == "journals":
    # One object a run, newest first; no summary.
    for obj in objects:
        if set(obj) != {"type", "command", "started", "state", "renames", "paths", "journal"} or \
                obj["type"] != "journal" or obj["command"] != "journals":
            fail("the journal object's members", obj)
        if obj["state"] not in STATES or not isinstance(obj["renames"], int) or \
                not all(isinstance(p, str) for p in obj["paths"]) or not isinstance(obj["journal"], str):
            fail("a journal object's values", obj)
    starts = [obj["started"] for obj in objects if obj["started"] is not None]
    if starts != sorted(starts, reverse=True):
        sys.exit("the runs are not newest first")
    sys.exit(0)
if not objects or objects[-1].get("type") != "summary":
    sys.exit("the last object is no summary")
for obj in objects:
    if obj.get("command") != command:
        fail("another command", obj)
    if obj["type"] == "summary":
        if set(obj) != {"type", "command"} | SUMMARY[command]:
            fail("the summary's members", obj)
        if any(not isinstance(obj[k], int) or obj[k] < 0
               for k in SUMMARY[command] - {"stopped", "other_files", "journal"}):
            fail("a count is no count", obj)
        if not isinstance(obj["stopped"], bool):
            fail("stopped is no truth value", obj)
        if "other_files" in obj and not all(isinstance(v, int) for v in obj["other_files"].values()):
            fail("other_files", obj)
        continue
    if obj["type"] == "remove":
        if set(obj) - {"path_bytes"} != {"type", "command", "path"} or command == "undo":
            fail("the remove object's members", obj)
        check_name(obj, "path")
        continue
    if obj["type"] == "with":
        if set(obj) - {"path_bytes", "new_bytes"} != {"type", "command", "path", "new"}:
            fail("the with object's members", obj)
        continue
    if obj["type"] != "file":
        fail("an unknown type", obj)
    keys = {"type", "command", "path", "new", "outcome", "reason"} | ({"tags", "audio"} if command != "undo" else set())
    if not keys <= set(obj) or not set(obj) <= keys | {"path_bytes", "new_bytes", "with", "album"}:
        fail("the file object's members", obj)
    if "album" in obj:
        album = obj["album"]
        if set(album) != ALBUM or not isinstance(album["compilation"], bool) or not all(
                album[k] is None or isinstance(album[k], str) for k in ALBUM - {"compilation"}):
            fail("album", obj)
    if obj["outcome"] not in OUTCOMES[command]:
        fail("an unknown outcome", obj)
    if obj["reason"] is not None and not isinstance(obj["reason"], str):
        fail("reason", obj)
    check_name(obj, "path")
    check_name(obj, "new")
    if command != "undo":
        tags = obj["tags"]
        if not set(tags) <= TAGS or not all(
                isinstance(v, str) or (isinstance(v, list) and all(isinstance(x, str) for x in v))
                for v in tags.values()):
            fail("tags", obj)
        audio = obj["audio"]
        if not set(audio) <= AUDIO_NUMBERS | AUDIO_TEXTS | {"length"} or \
                not all(isinstance(audio[k], int) and audio[k] > 0 for k in AUDIO_NUMBERS & set(audio)) or \
                not all(isinstance(audio[k], str) and audio[k] for k in AUDIO_TEXTS & set(audio)) or \
                audio.get("codec", "MP3") not in CODECS or \
                not isinstance(audio.get("length", 0.0), float):
            fail("audio", obj)
