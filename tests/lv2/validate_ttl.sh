#!/usr/bin/env bash
# Validates every TTL file of the LV2 bundle with lv2_validate (sord_validate
# against the installed LV2 specifications). The tool exits 0 even when it
# reports errors, so each reported error is read and matched against the
# ones that JUCE 7.0.5's generated TTL causes; any other error fails.
set -euo pipefail
bundle="$1"
shopt -s nullglob
ttls=("$bundle"/*.ttl)
[ "${#ttls[@]}" -gt 0 ] || { echo "no TTL files in $bundle"; exit 1; }

out="$(lv2_validate "${ttls[@]}" 2>&1 || true)"

# One line per error: message | subject | predicate | object.
errors="$(echo "$out" | awk '
    /^error:/ { if (e != "") print e; e = $0; n = 0; next }
    e != "" && n < 3 { gsub(/^[ \t]+/, ""); if ($0 == "") next; e = e " | " $0; n++; next }
    END { if (e != "") print e }')"

# Accepted, each caused by JUCE 7.0.5's LV2 wrapper:
#  - it gives its lv2:Parameter objects port-groups and port properties
#    (pg:group, lv2:portProperty), whose domain is lv2:Port;
#  - it puts doap:maintainer and doap:release on the plug-in, which is not
#    typed doap:Project;
#  - its UI lists ui:noUserResize as extension data and opts:interface as an
#    optional feature;
#  - its generated default preset stores the state key <uri>:Program, which
#    no vocabulary defines.
accepted='^error: Subject not in domain <http://lv2plug.in/ns/lv2core#Port> \| [^|]+ \| http://lv2plug.in/ns/(ext/port-groups#group|lv2core#portProperty) '
accepted+='|^error: Subject not in domain <http://usefulinc.com/ns/doap#Project> \| [^|]+ \| http://usefulinc.com/ns/doap#(maintainer|release) '
accepted+='|^error: Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData> \| [^|]+:UI \| http://lv2plug.in/ns/lv2core#extensionData \| http://lv2plug.in/ns/extensions/ui#noUserResize'
accepted+='|^error: Object not in range <http://lv2plug.in/ns/lv2core#Feature> \| [^|]+:UI \| http://lv2plug.in/ns/lv2core#optionalFeature \| http://lv2plug.in/ns/ext/options#interface'
accepted+='|^error: (Use of undefined property|Property <[^>]+:Program> has no label) \| [^|]+ \| [^|]+:Program '

unexpected="$(echo "$errors" | grep -vE "$accepted" | grep -v '^$' || true)"
echo "$(echo "$errors" | grep -c '^error' || true) errors reported, all checked"
if [ -n "$unexpected" ]; then
    echo "lv2_validate reported errors that JUCE's TTL does not explain:"
    echo "$unexpected"
    exit 1
fi
echo "lv2_validate: no unexpected errors"
