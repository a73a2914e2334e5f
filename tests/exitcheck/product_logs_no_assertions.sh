#!/usr/bin/env bash
# Usage: product_logs_no_assertions.sh <tests' library> <product binary>...
# JUCE's assertion message is compiled into a binary only with assertion
# logging on. The tests' library must have it (or this check could not see
# it); no product binary may.
set -euo pipefail
text="JUCE Assertion failure"

tests_library="$1"
shift
grep -q "$text" "$tests_library" || { echo "$tests_library logs no assertions: the check cannot see the setting"; exit 1; }

for binary in "$@"; do
    [ -f "$binary" ] || { echo "$binary is not built"; exit 1; }
    if grep -q "$text" "$binary"; then
        echo "$binary logs assertions: a test setting reached the product"
        exit 1
    fi
done
echo "product binaries log no assertions"
