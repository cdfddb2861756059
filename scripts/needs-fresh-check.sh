#!/usr/bin/env bash
# Says whether a change touches how a new machine is set up, so that scripts/fresh-check.sh must prove it
# again: scripts/setup.sh, the README's commands, .ci/, or a dependency line of the build.
#   needs-fresh-check.sh [BASE]   compares BASE (default: the commit before HEAD) with HEAD; exit 0 and
#                                 the reason when the check is needed, exit 1 when it is not
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
    echo "no commit $base to compare with"
    exit 0
fi

changed=$(git diff --name-only "$base" HEAD)
if grep -qxE 'scripts/setup(-fuzz)?\.sh|\.ci/.*' <<<"$changed"; then
    echo "changed: $(grep -xE 'scripts/setup(-fuzz)?\.sh|\.ci/.*' <<<"$changed" | paste -sd' ')"
    exit 0
fi

# The README's commands are its first block of code.
readme_commands() {
    git show "$1:README.md" 2>/dev/null | awk '/^```/ { n++; next } n == 1'
}
if [[ "$(readme_commands "$base")" != "$(readme_commands HEAD)" ]]; then
    echo "changed: the README's commands"
    exit 0
fi

dependency='find_package|pkg_check_modules|find_library|find_path|playwright-core|npm install'
if git diff -U0 "$base" HEAD -- CMakeLists.txt '*.cmake' scripts tests/web |
    grep -E '^[-+][^-+]' | grep -qE "$dependency"; then
    echo "changed: a dependency line of the build"
    exit 0
fi
exit 1
