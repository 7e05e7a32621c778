#!/bin/bash
# The page generator fills the real page template and narrow style sheet,
# and refuses ones out of step with it, naming what is amiss:
#   site_page_template.sh PAGE_DIR [RUNNER...] SITE_PAGE
set -u
page=$1
shift
generator=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# check NAME ok|refused WORDS MODE INPUT: the generator's verdict on INPUT.
check() {
  local name=$1 wanted=$2 words=$3 mode=$4 input=$5 message status
  message=$("${generator[@]}" "$mode" < "$input" 2>&1 >/dev/null)
  status=$?
  if [[ $wanted == ok && $status -ne 0 ]]; then
    echo "FAIL $name: exit $status: $message"
    failures=$((failures + 1))
  elif [[ $wanted == refused ]] && { [[ $status -eq 0 ]] || [[ $message != *"$words"* ]]; }; then
    echo "FAIL $name: exit $status, not a refusal naming '$words': $message"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

check "the page's template" ok "" html "$page/index.html.in"
check "the narrow style sheet" ok "" css "$page/narrow.css"

grep -v 'data-markup="label"' "$page/index.html.in" > "$scratch/no-label.html"
check "a kind's markup missing" refused 'data-markup="label"' html "$scratch/no-label.html"

sed 's/<span{{attributes}}>{{text}}<\/span>/<span{{attributes}}><\/span>/' "$page/index.html.in" > "$scratch/no-text.html"
check "a markup without a slot the generator fills" refused '{{text}}' html "$scratch/no-text.html"

sed 's/<hr{{attributes}}>/<hr{{attributes}}{{colour}}>/' "$page/index.html.in" > "$scratch/unknown-slot.html"
check "a markup with a slot the generator does not fill" refused '{{colour}}' html "$scratch/unknown-slot.html"

sed 's/{{cells}}//' "$page/narrow.css" > "$scratch/no-cells.css"
check "the narrow sheet without the controls' cells" refused '{{cells}}' css "$scratch/no-cells.css"

exit $((failures > 0))
