#!/usr/bin/env bash
# Builds the libraries the Windows program links (SDL2 and its mixer, cairo, Pango and what they stand on,
# libjpeg-turbo, libpng, libzip and expat for the organiser's spreadsheets, and GoogleTest for the
# tests) with mingw-w64, from the upstream sources of Debian's own source packages, into a prefix
# kept outside the clone. The prefix is named after this script's contents: it is built once, and
# again only when the script changes.
#   windows-deps.sh    prints the prefix, building it first when needed
# The prefix's parent is $VANTOR_WIN_CACHE, else ~/.cache/vantor-build. A build cut short goes on
# from the last library it finished.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
recipe=$(cat "$0" "$here/../cmake/windows-x64.cmake" | sha256sum | cut -c1-12)
cache=${VANTOR_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantor-build}
prefix="$cache/win64-deps-$recipe"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
exec 3>&1 1>&2 # everything but the prefix's name goes to standard error

host=x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$cache" "$prefix"/{bin,lib/pkgconfig,include}
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The sources: only the upstream tarballs are used. Some Debian patch files of security updates are
# not served, and apt then exits non-zero although every tarball arrived; each is checked below.
sources=(libjpeg-turbo libpng1.6 libsdl2 libsdl2-mixer pixman cairo libffi pcre2 glib2.0 fribidi harfbuzz pango1.0 libzip expat googletest)
(cd "$work" && apt-get source --download-only "${sources[@]}" > apt-source.log 2>&1) || true
unpack() { # the tarball's name start -> the folder it unpacked into
  local tarball
  tarball=$(ls "$work"/"$1"_*.orig.tar.* 2>/dev/null | grep -v -- '-unicode-data' | head -n1)
  if [ -z "$tarball" ]; then
    echo "No source for $1: is there a deb-src entry for Debian's archive? (scripts/install-deps.sh --windows)"
    cat "$work/apt-source.log"
    exit 1
  fi
  mkdir -p "$work/src/$1"
  tar -xf "$tarball" -C "$work/src/$1" --strip-components=1
  echo "$work/src/$1"
}

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig"
export PKG_CONFIG_PATH=""
# cairo's fortified build calls the stack protector's helpers; libssp then ships with the program.
export CFLAGS="-O2 -I$prefix/include"
export CXXFLAGS="-O2 -I$prefix/include"
export LDFLAGS="-L$prefix/lib -fstack-protector"

cmake_build() { # source folder, options...
  local src=$1
  shift
  cmake -S "$src" -B "$src/_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/windows-x64.cmake" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" > "$src/_build.log"
  cmake --build "$src/_build" -j"$jobs" > "$src/_build.log" 2>&1 || { tail -40 "$src/_build.log"; exit 1; }
  cmake --install "$src/_build" > /dev/null
}

cat > "$work/cross.ini" << EOF
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'

[built-in options]
c_args = ['-O2', '-I$prefix/include']
cpp_args = ['-O2', '-I$prefix/include']
c_link_args = ['-L$prefix/lib', '-fstack-protector']
cpp_link_args = ['-L$prefix/lib', '-fstack-protector']
EOF
meson_build() { # source folder, options...
  local src=$1
  shift
  (cd "$src" && meson setup _build --cross-file "$work/cross.ini" --prefix "$prefix" --libdir lib \
    --buildtype plain --default-library shared --wrap-mode nofallback "$@" > "$src/_build.log" 2>&1) ||
    { tail -40 "$src/_build.log"; exit 1; }
  ninja -C "$src/_build" -j"$jobs" install > "$src/_build.log" 2>&1 || { tail -40 "$src/_build.log"; exit 1; }
}

autotools_build() { # source folder, the folder within it to build ("." for all), configure options...
  local src=$1 part=$2
  shift 2
  (cd "$src" && ./configure --host=$host --prefix="$prefix" --enable-shared --disable-static "$@" \
    CC=$host-gcc-posix CXX=$host-g++-posix > "$src/_build.log" 2>&1 &&
    make -C "$part" -j"$jobs" > "$src/_build.log" 2>&1 && make -C "$part" install > /dev/null 2>&1) ||
    { tail -40 "$src/_build.log"; exit 1; }
}

# Each library once: a finished one is marked in the prefix, and a build cut short goes on from there.
build() { # name, then the command that builds it
  local name=$1
  shift
  [ -f "$prefix/.built-$name" ] && return
  echo "== $name ($(date +%T))"
  "$@"
  touch "$prefix/.built-$name"
}

# glib wants a libintl; its fallback would download one. The program's texts are its own, so glib's
# messages stay untranslated: this stand-in gives every message back as written.
libintl() {
  cat > "$prefix/include/libintl.h" << 'EOF'
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
char *gettext(const char *msgid) __attribute__((format_arg(1)));
char *dgettext(const char *domain, const char *msgid) __attribute__((format_arg(2)));
char *dcgettext(const char *domain, const char *msgid, int category) __attribute__((format_arg(2)));
char *ngettext(const char *msgid, const char *plural, unsigned long n) __attribute__((format_arg(1))) __attribute__((format_arg(2)));
char *dngettext(const char *domain, const char *msgid, const char *plural, unsigned long n) __attribute__((format_arg(2))) __attribute__((format_arg(3)));
char *dcngettext(const char *domain, const char *msgid, const char *plural, unsigned long n, int category) __attribute__((format_arg(2))) __attribute__((format_arg(3)));
char *textdomain(const char *domain);
char *bindtextdomain(const char *domain, const char *dir);
char *bind_textdomain_codeset(const char *domain, const char *codeset);
#ifdef __cplusplus
}
#endif
EOF
  cat > "$work/libintl.c" << 'EOF'
#include <libintl.h>
char *gettext(const char *msgid) { return (char *)msgid; }
char *dgettext(const char *d, const char *msgid) { (void)d; return (char *)msgid; }
char *dcgettext(const char *d, const char *msgid, int c) { (void)d; (void)c; return (char *)msgid; }
char *ngettext(const char *msgid, const char *plural, unsigned long n) { return (char *)(n == 1 ? msgid : plural); }
char *dngettext(const char *d, const char *msgid, const char *plural, unsigned long n) { (void)d; return ngettext(msgid, plural, n); }
char *dcngettext(const char *d, const char *msgid, const char *plural, unsigned long n, int c) { (void)d; (void)c; return ngettext(msgid, plural, n); }
static char domain[] = "messages";
char *textdomain(const char *d) { (void)d; return domain; }
char *bindtextdomain(const char *d, const char *dir) { (void)d; return (char *)dir; }
char *bind_textdomain_codeset(const char *d, const char *codeset) { (void)d; return (char *)codeset; }
EOF
  $host-gcc-posix -O2 -I"$prefix/include" -c "$work/libintl.c" -o "$work/libintl.o"
  $host-ar rcs "$prefix/lib/libintl.a" "$work/libintl.o"
}

build libjpeg-turbo cmake_build "$(unpack libjpeg-turbo)" -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=ON
build libpng cmake_build "$(unpack libpng1.6)" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_INCLUDE_DIR=/usr/$host/include -DZLIB_LIBRARY=/usr/$host/lib/libz.dll.a
# SDL without what a draw has no use for: game controllers, haptics, sensors.
build SDL2 cmake_build "$(unpack libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
# The mixer with the decoders it carries in its own source (stb_vorbis, dr_flac, dr_mp3) and WAV:
# the formats organisers bring, with no further library to build or ship.
build SDL2_mixer cmake_build "$(unpack libsdl2-mixer)" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
build pixman meson_build "$(unpack pixman)" -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
build libffi autotools_build "$(unpack libffi)" . --disable-docs
build pcre2 cmake_build "$(unpack pcre2)" -DBUILD_SHARED_LIBS=ON -DPCRE2_BUILD_PCRE2GREP=OFF \
  -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_UNICODE=ON
build libintl libintl
build glib meson_build "$(unpack glib2.0)" -Dtests=false -Dinstalled_tests=false -Dman=false -Dgtk_doc=false \
  -Dxattr=false -Dlibmount=disabled -Dselinux=disabled -Dnls=disabled -Dsysprof=disabled
build fribidi meson_build "$(unpack fribidi)" -Ddocs=false
build harfbuzz meson_build "$(unpack harfbuzz)" -Dglib=enabled -Dgobject=disabled -Dfreetype=disabled \
  -Dcairo=disabled -Dicu=disabled -Dgraphite=disabled -Dchafa=disabled -Dtests=disabled -Ddocs=disabled \
  -Dintrospection=disabled -Dbenchmark=disabled
# Only cairo's library: its test suite alone would take longer than the rest.
build cairo autotools_build "$(unpack cairo)" src --enable-win32 --enable-win32-font --enable-png --disable-xlib \
  --disable-xcb --disable-ft --disable-fc --disable-ps --disable-pdf --disable-svg --disable-script \
  --disable-interpreter --disable-trace --disable-gtk-doc --disable-full-testing --disable-valgrind \
  --disable-glesv2 --disable-gl --disable-egl --disable-glx --disable-wgl --disable-quartz --disable-tee --disable-xml
build pango meson_build "$(unpack pango1.0)" -Dintrospection=disabled -Dfontconfig=disabled -Dfreetype=disabled \
  -Dcairo=enabled -Dlibthai=disabled -Dxft=disabled -Dsysprof=disabled -Dgtk_doc=false -Dinstall-tests=false
# A spreadsheet is a zip of XML parts: libzip with only the deflate it needs, and expat (its source
# in a folder of the tarball's own).
build libzip cmake_build "$(unpack libzip)" -DBUILD_SHARED_LIBS=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DZLIB_INCLUDE_DIR=/usr/$host/include -DZLIB_LIBRARY=/usr/$host/lib/libz.dll.a
build expat cmake_build "$(unpack expat)/expat" -DEXPAT_SHARED_LIBS=ON -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
build googletest cmake_build "$(unpack googletest)" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF

touch "$prefix/.complete"
# Older recipes' prefixes are of no further use.
for old in "$cache"/win64-deps-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "== done ($(date +%T))"
echo "$prefix" >&3
