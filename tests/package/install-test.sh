#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, desktop-file-validate and appstreamcli,
# installs it as a store would (dpkg -i, apt-get -f install), runs the installed programs, and
# purges it again: nothing of it may be left but the settings init laid out in the program folder.
#   install-test.sh SOURCE_DIR        (needs root; ends with 77, "skipped", otherwise)
set -euo pipefail
source_dir=$(realpath "$1")
folder=/opt/shelvix
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $* ($(( SECONDS ))s)"; }

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root (CI runs the tests as root)"
if dpkg-query -W -f='${Status}' shelvix 2>/dev/null | grep -q installed; then
  skip "shelvix is installed on this machine; the test installs and purges its own copy"
fi
[ ! -e "$folder" ] || skip "$folder exists; the test would lay out its settings there"
for tool in dpkg-deb lintian desktop-file-validate appstreamcli pdftotext setpriv; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

work=$(mktemp -d /tmp/shelvix-package-test.XXXXXX)
export XDG_RUNTIME_DIR="$work/root-runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
  dpkg --purge shelvix > /dev/null 2>&1 || true
  rm -rf "$folder" "$work"
}
trap cleanup EXIT

version=$(sed -n 's/^project(shelvix VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in $source_dir/CMakeLists.txt"

step "building the package"
deb=$("$source_dir/scripts/package")
[ "$(basename "$deb")" = "shelvix_${version}_$(dpkg --print-architecture).deb" ] \
  || fail "unexpected package file $deb"

step "control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = shelvix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), project $version"
depends=$(field Depends)
# From dpkg-shlibdeps (the libraries), and looked up for the plugins and fonts loaded at run time.
for package in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6sql6-sqlite \
               libqt6sql6-psql qt6-image-formats-plugins fonts-liberation2 fonts-dejavu-core; do
  grep -Eq "(^|, )$package( |,|$)" <<< "$depends" || fail "Depends lacks $package: $depends"
done
dpkg-deb -I "$deb" | grep -Eq '^ +(preinst|postinst|prerm|postrm) ' \
  && fail "the package has maintainer scripts it does not need"

step "contents"
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }' > "$work/contents"
expect() {
  grep -qxF -- "$1" "$work/contents" || { cat "$work/contents"; fail "the package lacks: $1"; }
}
expect "-rwxr-xr-x ./opt/shelvix/shelvix  "
expect "-rwxr-xr-x ./opt/shelvix/shelvix-tool  "
expect "-rw-r--r-- ./opt/shelvix/LabelSheets.txt  "
expect "lrwxrwxrwx ./usr/bin/shelvix -> /opt/shelvix/shelvix"
expect "lrwxrwxrwx ./usr/bin/shelvix-tool -> /opt/shelvix/shelvix-tool"
for file in usr/share/man/man1/shelvix.1.gz usr/share/man/man1/shelvix-tool.1.gz \
            usr/share/applications/shelvix.desktop \
            usr/share/metainfo/com.quarvo.shelvix.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/shelvix.svg \
            usr/share/bash-completion/completions/shelvix-tool \
            usr/share/doc/shelvix/copyright usr/share/doc/shelvix/changelog.gz; do
  expect "-rw-r--r-- ./$file  "
done
for size in 16 22 24 32 48 64 128 256; do
  expect "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/shelvix.png  "
done

step "lintian, desktop-file-validate, appstreamcli"
lintian_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || lintian_status=$?
grep -v 'root privileges' "$work/lintian" || true
[ "$lintian_status" -eq 0 ] && ! grep -q '^E:' "$work/lintian" || fail "lintian reports errors"
dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/shelvix.desktop"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/com.quarvo.shelvix.metainfo.xml"
for size in 16 256; do
  file "$work/unpacked/usr/share/icons/hicolor/${size}x${size}/apps/shelvix.png" \
    | grep -q "PNG image data, $size x $size" || fail "the ${size}px icon is not ${size}x${size}"
done
for page in shelvix shelvix-tool; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
               "$work/unpacked/usr/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

# What exists outside the folders other programs change all the time, before the install.
snapshot() {
  find /usr /etc /opt /var/lib /srv \
       \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/lib/ucf \
          -o -path /var/lib/postgresql -o -path /var/lib/mysql \) -prune -o -print | sort
}
snapshot > "$work/before"

step "installing"
dpkg -i "$deb" > "$work/dpkg-install.log" 2>&1 || true
DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q > "$work/apt.log" 2>&1 \
  || { cat "$work/dpkg-install.log" "$work/apt.log"; fail "apt-get -f install"; }
[ "$(dpkg-query -W -f='${Status}' shelvix)" = "install ok installed" ] || fail "not installed"

step "the installed programs"
[ "$(command -v shelvix)" = /usr/bin/shelvix ] || fail "shelvix is not on the PATH"
[ "$(shelvix --version)" = "shelvix $version" ] || fail "shelvix --version: $(shelvix --version)"
[ "$(shelvix-tool --version)" = "shelvix-tool $version" ] || fail "shelvix-tool --version"
man -w shelvix-tool | grep -q /usr/share/man/man1/shelvix-tool.1.gz || fail "man shelvix-tool"
bash -c 'source /usr/share/bash-completion/completions/shelvix-tool && complete -p shelvix-tool' \
  > /dev/null || fail "the bash completion does not load"

step "shelvix-tool init in the program folder of /usr/bin/shelvix-tool"
# No folder given: the tool's own program folder, which the link on the PATH resolves to.
shelvix-tool init --group users > "$work/init.log" || fail "init: $(cat "$work/init.log")"
for file in Register.ini Handix.ini Shelvix.ini Report.ini Aliases.ini Labels/Shelvix.DB \
            "Reports/Misc/Re-Print Shelf Label 01.rtm" "Reports/Misc/Re-Print Shelf Label 05.rtm"; do
  [ -f "$folder/$file" ] || fail "init laid out no $folder/$file"
done
mode() { stat -c '%a %G' "$1"; }
[ "$(mode "$folder")" = "2775 users" ] || fail "$folder is $(mode "$folder")"
[ "$(mode "$folder/Aliases.ini")" = "640 users" ] || fail "Aliases.ini is $(mode "$folder/Aliases.ini")"
[ "$(mode "$folder/Handix.ini")" = "664 users" ] || fail "Handix.ini is $(mode "$folder/Handix.ini")"
# An upgrade (here: the same package again) keeps the folder the group's.
dpkg -i "$deb" > "$work/dpkg-reinstall.log" 2>&1 || fail "$(cat "$work/dpkg-reinstall.log")"
[ "$(mode "$folder")" = "2775 users" ] || fail "the upgrade made $folder $(mode "$folder")"
# The operators: an account in the group (nobody, with users as a supplementary group), and one
# outside it.
as_operator() { setpriv --reuid=nobody --regid=nogroup --groups=users -- "$@"; }
as_outsider() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
# The program replaces a settings file with a new one (QSaveFile: same permissions, then a
# rename); in the folder of the group, the new file keeps the group.
as_operator sh -c "cp --preserve=mode '$folder/Handix.ini' '$folder/Handix.new' &&
                   mv '$folder/Handix.new' '$folder/Handix.ini'" \
  || fail "an operator in group users cannot replace Handix.ini"
[ "$(mode "$folder/Handix.ini")" = "664 users" ] || fail "a replaced Handix.ini is $(mode "$folder/Handix.ini")"
as_outsider cat "$folder/Aliases.ini" > /dev/null 2>&1 && fail "Aliases.ini is readable outside the group"

# The operator's session: a private runtime folder (the single-instance lock) and a home.
runtime="$work/runtime"
mkdir -m 700 "$runtime" "$work/home"
chown nobody "$runtime" "$work/home"
chmod 755 "$work"
start_shelvix() {
  HOME="$work/home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    setpriv --reuid=nobody --regid=nogroup --groups=users -- shelvix 2> "$work/shelvix.err" &
  pid=$!
}

step "the placeholder password stops the start and names the file"
start_shelvix
status=0
timeout 60 tail --pid="$pid" -f /dev/null || fail "shelvix did not end"
wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "shelvix ended with $status on the placeholder password"
grep -q "password is not set yet. Edit $folder/Aliases.ini" "$work/shelvix.err" \
  || fail "no clear error: $(cat "$work/shelvix.err")"

step "the installed shelvix starts to its main window and closes on SIGTERM"
shelvix-tool make-posdb --items 50 --sqlite "$folder/pos.sqlite" > /dev/null
sed -i -e 's/^DRIVER=.*/DRIVER=SQLITE/' -e 's/^DATABASE=.*/DATABASE=pos.sqlite/' \
       -e 's/^PASSWORD=.*/PASSWORD=unused-by-sqlite/' "$folder/Aliases.ini"
sed -i 's/^DEFAULT_STORE=.*/DEFAULT_STORE=0001/' "$folder/Register.ini"
sed -i 's/^01=.*/01=Shelf Label/' "$folder/Shelvix.ini"
# The operator imports a shelf file: the label table is written by an account of the group.
shelvix-tool demo "$work/demo" > /dev/null
cp "$work/demo/Labels/Shelf.TXT" "$folder/Labels/"
as_operator shelvix-tool import "$folder" > "$work/import.log" 2>&1 \
  || fail "an operator cannot import: $(cat "$work/import.log")"
grep -q "^Imported [1-9][0-9]* label rows" "$work/import.log" || fail "$(cat "$work/import.log")"
start_shelvix
# The program holds its lock from the start; give the main window time to load and show.
for _ in $(seq 100); do
  [ -e "$runtime/RE_PRINT_SHELF_LABEL.lock" ] && break
  sleep 0.1
done
sleep 3
kill -0 "$pid" 2> /dev/null || { cat "$work/shelvix.err"; fail "shelvix ended by itself"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/shelvix.err"; fail "shelvix ended with $status after SIGTERM"; }
grep -q "Application Error" "$work/shelvix.err" && fail "$(cat "$work/shelvix.err")"

step "shelvix-tool demo and render with the installed tool"
cmp -s "$work/demo/shelvix" "$folder/shelvix" || fail "the demo holds no copy of the installed shelvix"
cmp -s "$work/demo/LabelSheets.txt" "$folder/LabelSheets.txt" \
  || fail "the demo holds no copy of the installed label sheets"
shelvix-tool render "$work/demo" --out "$work/labels.pdf" > /dev/null
pdftotext "$work/labels.pdf" - | grep -q . || fail "the rendered PDF holds no text"
shelvix-tool render "$folder" --out "$work/store.pdf" > /dev/null || fail "render of $folder"
pdftotext "$work/store.pdf" - | grep -q . || fail "the store's imported labels did not render"

step "purging"
dpkg --purge shelvix > "$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
dpkg-query -W -f='${Status}' shelvix 2> /dev/null | grep -q installed && fail "still installed"
snapshot > "$work/after"
# Left: the settings init laid out (the program folder was told to keep them), nothing else.
comm -13 "$work/before" "$work/after" | grep -v "^$folder\(/\|$\)" > "$work/left" || true
while IFS= read -r path; do
  # A dependency apt-get installed is another package's, and stays.
  dpkg-query -S "$path" > /dev/null 2>&1 || fail "left after the purge: $path"
done < "$work/left"
[ ! -e "$folder/shelvix" ] && [ ! -e "$folder/shelvix-tool" ] && [ ! -e "$folder/LabelSheets.txt" ] \
  || fail "the programs or their label sheets were left"
[ -f "$folder/Aliases.ini" ] && [ -f "$folder/Labels/Shelvix.DB" ] \
  || fail "the purge removed the store's settings"
step "done"
