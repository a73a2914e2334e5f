#!/usr/bin/env bash
# Validates every TTL file of the LV2 bundle with lv2_validate. The tool exits
# 0 even when it reports errors, so its error count is read instead.
set -euo pipefail
bundle="$1"
shopt -s nullglob
ttls=("$bundle"/*.ttl)
[ "${#ttls[@]}" -gt 0 ] || { echo "no TTL files in $bundle"; exit 1; }

schemas=(/usr/lib/lv2/*.lv2/*.ttl)
out="$(lv2_validate "${schemas[@]}" "${ttls[@]}" 2>&1 || true)"
echo "$out"

# Errors that JUCE 7.0.5's generated TTL causes and that we cannot change
# without patching the wrapper:
#  - none known yet.
allowed_pattern='^$'
errors="$(echo "$out" | grep -E 'error' | grep -vE "$allowed_pattern" || true)"
if [ -n "$errors" ]; then
    echo "lv2_validate reported errors:"
    echo "$errors"
    exit 1
fi
echo "lv2_validate: no errors"
