#!/usr/bin/env python3
"""Writes the seed corpus of the host state fuzz target: documents as the
plug-in writes them, older and hand-edited forms, and broken ones.

    python3 tests/fuzz/make_state_seeds.py tests/fuzz/corpus/state
"""
import os
import struct
import sys

HEADER = '<?xml version="1.0" encoding="UTF-8"?>\n\n'
ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def binary_chunk(text, declared=None):
    """The framework's binary XML chunk: magic, text length, UTF-8 text, NUL."""
    data = text.encode("utf-8")
    length = len(data) if declared is None else declared
    return struct.pack("<II", 0x21324356, length & 0xFFFFFFFF) + data + b"\0"


def base64_text(data):
    """The framework's MemoryBlock base64 form: "<size>.<chars>", bits little-endian."""
    bits = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return "%d.%s" % (len(data), "".join(ALPHABET[(bits >> (6 * i)) & 63] for i in range(count)))


PARAMS = [("bypassOn", "0.0"), ("outputGain", "-3.5"), ("mix", "100.0"), ("outLowCutFreq", "0.0"),
          ("outHighCutFreq", "20001.0"), ("clipMode", "1.0"), ("filterPosition", "1.0"), ("wetPolarity", "0.0"),
          ("msDelayForPhase", "0.0"), ("slam", "42.0"), ("attitude", "10.0"), ("sculpt", "0.0")]


def params_xml(params=PARAMS, root='ZELMOParams filterOffSentinelsVersion="1"', tag="PARAM"):
    body = "".join('<%s id="%s" value="%s"/>' % (tag, i, v) for i, v in params if i != "bypassOn")
    return HEADER + "<%s>%s</%s>" % (root, body, root.split()[0])


def slot(text):
    return base64_text(binary_chunk(text))


def state(a, b, ui=None, root='isStateA="1" uiShortcutsEnabled="1" globalBypassOn="0" pluginVersion="1.0.2"', tags=("ZELMOState", "STATE_A", "STATE_B", "UI")):
    zero = ",".join(["0.500000000"] * 11)
    if ui is None:
        ui = ('<%s presetAPath="Factory/Default" presetBPath="Bass/A Little Grit" presetA="Factory/Default" presetB="Bass/A Little Grit" '
              'dirtyA="0" dirtyB="1" hasBaselineA="1" hasBaselineB="1" baselineA01="%s" baselineB01="%s"/>' % (tags[3], zero, zero))
    body = ""
    if a is not None:
        body += "<%s>%s</%s>" % (tags[1], a, tags[1])
    if b is not None:
        body += "<%s>%s</%s>" % (tags[2], b, tags[2])
    return binary_chunk(HEADER + "<%s %s>%s%s</%s>" % (tags[0], root, body, ui, tags[0]))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    good = slot(params_xml())
    other = slot(params_xml([(i, "1.0") for i, _ in PARAMS]))
    legacy = slot(params_xml([("outLowCutFreq", "10"), ("outHighCutFreq", "20000"), ("outputGain", "30")], root="ZELMOParams"))
    nested = "<a>" * 300 + "</a>" * 300
    seeds = {
        "valid-both-slots": state(good, other),
        "valid-slot-b-active": state(good, other, root='isStateA="0" uiShortcutsEnabled="0" globalBypassOn="1"'),
        "valid-never-filled-b": state(good, "0."),
        "valid-no-ui": state(good, other, ui=""),
        "valid-lower-case-tags": state(good, other, tags=("zelmostate", "state_a", "state_b", "ui")),
        "valid-legacy-slot": state(legacy, None, ui='<UI presetA="Old" hasBaselineA="1" baselineA01="0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1"/>'),
        "valid-odd-values": state(slot(params_xml([("mix", " 1e2 "), ("slam", "+.5"), ("mix", "100")], tag="param")), None),
        "broken-negative-size": state("-1.AAAA", "-1.AAAA"),
        "repaired-huge-size-in-a": state("2000000000.AAAA", good),
        "broken-size-not-a-number": state("abc.AAAA", "1e3.AAAA"),
        "broken-size-beyond-text": state("100.AAAA", None),
        "broken-slot-foreign-root": state(slot(HEADER + "<Other/>"), None),
        "broken-slot-value": state(slot(params_xml([("mix", "nan"), ("slam", "1,5")])), None),
        "broken-slot-text-body": state(slot(HEADER + '<ZELMOParams><PARAM id="mix" value="1">x</PARAM></ZELMOParams>'), None),
        "valid-encoded-attribute": state(slot(HEADER + '<ZELMOParams base64:x="-1.AAAA"/>'), good),
        "broken-nested": binary_chunk(HEADER + "<ZELMOState>" + nested + "</ZELMOState>"),
        "broken-dtd": binary_chunk(HEADER + '<!DOCTYPE ZELMOState [<!ENTITY e SYSTEM "/etc/hostname">]><ZELMOState><UI presetAPath="&e;"/></ZELMOState>'),
        "broken-truncated": state(good, other)[:300],
        "broken-declared-length": binary_chunk(HEADER + "<ZELMOState/>", declared=0xFFFFFFF0),
        "broken-foreign-root": binary_chunk(params_xml()),
        "broken-not-a-chunk": b"ZELMOState is not in here",
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "state"))
