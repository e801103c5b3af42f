#!/usr/bin/env bash
# The Mac backend's compile check must fail on each kind of fault it exists to catch. Each case
# copies one backend file, plants one fault in it and runs scripts/check-mac-backend.sh on the
# copy: the check must fail, and say why. The unchanged copies must pass, so that a failure is
# the fault's and not the copying's.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
check=scripts/check-mac-backend.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | backend file | perl substitution planting the fault | what the check must say
cases=(
  "unguarded macOS 14 call|mac_application_host.mm|s/\[NSApp activateIgnoringOtherApps:YES\]/[NSApp activate]/; s/^(using orvane::mac::MacApplicationHost;)/\$1\n\@interface NSApplication (Sonoma)\n- (void)activate API_AVAILABLE(macos(14.0));\n\@end/|'activate' is only available on macOS 14.0 or newer"
  "removed macOS 12.3 guard|mac_web_view_configuration.mm|s/if \(\@available\(macOS 12\.3, \*\)\) //|'setElementFullscreenEnabled:' is only available on macOS 12.3 or newer"
  "misspelt optional delegate method|mac_ui_delegate.mm|s/runJavaScriptAlertPanelWithMessage:/runJavaScriptAlertPanelWithMesage:/|OrvaneUIDelegate defines webView:runJavaScriptAlertPanelWithMesage:"
  "misspelt required delegate method|mac_scheme_handler.mm|s/stopURLSchemeTask:/stopURLSchemeTsk:/|method 'webView:stopURLSchemeTask:' in protocol 'WKURLSchemeHandler' not implemented"
  "misspelt selector|mac_window.mm|s/makeKeyAndOrderFront:/makeKeyAndOrderFrnt:/|no visible @interface for 'NSWindow' declares the selector 'makeKeyAndOrderFrnt:'"
)

copies=()
for entry in "${cases[@]}"; do
  IFS='|' read -r _ file _ _ <<<"$entry"
  mkdir -p "$work/unchanged"
  cp "platform/mac/$file" "$work/unchanged/$file"
  copies+=("$work/unchanged/$file")
done
passed=0
failed=0
if CHECK_MAC_JOBS="${CHECK_MAC_JOBS:-4}" "$check" "${copies[@]}" >"$work/unchanged.log" 2>&1; then
  passed=$((passed + 1))
else
  echo "FAIL unchanged copies: the check fails them" >&2; cat "$work/unchanged.log" >&2
  failed=$((failed + 1))
fi

for entry in "${cases[@]}"; do
  IFS='|' read -r name file substitution expected <<<"$entry"
  planted="$work/${name// /-}/$file"
  mkdir -p "$(dirname "$planted")"
  perl -pe "$substitution" "platform/mac/$file" >"$planted"
  if cmp -s "platform/mac/$file" "$planted"; then
    echo "FAIL $name: the substitution changed nothing in $file" >&2; failed=$((failed + 1)); continue
  fi
  if CHECK_MAC_JOBS="${CHECK_MAC_JOBS:-4}" "$check" "$planted" >"$work/log" 2>&1; then
    echo "FAIL $name: the check passes it" >&2; failed=$((failed + 1))
  elif ! grep -qF -- "$expected" "$work/log"; then
    echo "FAIL $name: the check fails, but without \"$expected\":" >&2; cat "$work/log" >&2
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
echo "mac-check planted faults: $passed passed, $failed failed"
[ $failed -eq 0 ]
