#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack into a temporary folder and checks its control fields,
# its contents, and that Depends names the package of every shared library the programs load.
set -uo pipefail
cpack=$1 build=$2 version=$3 with_window=$4

for tool in dpkg-deb dpkg readelf ldd; do
  if ! command -v $tool >/dev/null; then
    echo "$tool not available: Debian package not checked"
    exit 77
  fi
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack -G DEB failed" >&2
  exit 1
fi
# Two packages: the programs (yaoyuan) and the library for other programs (libyaoyuan-dev).
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 2 ] || [ ! -f "$out/yaoyuan_${version}_$(dpkg --print-architecture).deb" ]; then
  echo "FAIL: cpack made ${#debs[@]} packages: ${debs[*]}" >&2
  exit 1
fi
deb=$out/yaoyuan_${version}_$(dpkg --print-architecture).deb
dev=$out/libyaoyuan-dev_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$dev" ]; then
  echo "FAIL: no libyaoyuan-dev package among ${debs[*]}" >&2
  exit 1
fi
# The -dev package: headers, the library, the CMake package and the pkg-config file, and no
# programs; the programs' package holds none of those.
dev_files=$(dpkg-deb -c "$dev" | awk '{print $NF}')
for pattern in '^./usr/include/yaoyuan/yaoyuan.hpp$' '^./usr/lib/.*libyaoyuan\.(a|so)$' \
  '^./usr/lib/(.*/)?cmake/Yaoyuan/YaoyuanConfig.cmake$' \
  '^./usr/lib/(.*/)?cmake/Yaoyuan/YaoyuanConfigVersion.cmake$' '^./usr/lib/.*pkgconfig/yaoyuan.pc$'; do
  grep -qE "$pattern" <<<"$dev_files" || fail "libyaoyuan-dev lacks a file matching $pattern"
done
if grep -qE '^./usr/bin/' <<<"$dev_files"; then fail "libyaoyuan-dev holds programs"; fi
[ "$(dpkg-deb -f "$dev" Section)" = libdevel ] || fail "libyaoyuan-dev is not in section libdevel"
if dpkg-deb -c "$deb" | awk '{print $NF}' | grep -qE '^./usr/(include/|lib/.*libyaoyuan)'; then
  fail "the yaoyuan package holds the library or its headers"
fi

ctl() { dpkg-deb -f "$deb" "$1"; }
[ "$(ctl Package)" = yaoyuan ] || fail "Package is '$(ctl Package)'"
[ "$(ctl Version)" = "$version" ] || fail "Version is '$(ctl Version)', not $version"
[ "$(ctl Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(ctl Architecture)'"
for f in Maintainer Section; do
  [ -n "$(ctl $f)" ] || fail "the $f field is empty"
done
# No made-up addresses: a Homepage only once the project has one, a real maintainer address.
for f in Homepage Maintainer; do
  case $(ctl $f) in
    *example.org* | *example.com* | *example.net* | *.invalid*)
      fail "the $f field holds a placeholder address: $(ctl $f)" ;;
  esac
done
[[ $(ctl Maintainer) == *"<"*@*">" ]] || fail "Maintainer '$(ctl Maintainer)' has no address"
description=$(ctl Description)
[[ $description == *紫微斗数* ]] || fail "Description has no Chinese text"
[[ $description == *"Zi Wei Dou Shu"* ]] || fail "Description has no English text"

depends=$(ctl Depends)
echo "Depends: $depends"
# The package names in Depends, without versions; alternatives count each.
names=" $(echo "$depends" | sed 's/[,|]/\n/g' | sed 's/(.*)//; s/^ *//; s/ *$//' | tr '\n' ' ') "
names_package() { [[ $names == *" $1 "* ]]; }

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
has_file() { grep -qxF "./usr/$1" <<<"$files"; }
expected=(bin/yaoyuan-cli share/doc/yaoyuan/copyright share/doc/yaoyuan/changelog.gz
  share/yaoyuan/schema/chart.json share/yaoyuan/schema/birth.json)
if [ "$with_window" = 1 ]; then
  expected+=(bin/yaoyuan share/applications/yaoyuan.desktop
    share/icons/hicolor/scalable/apps/yaoyuan.svg)
fi
for f in "${expected[@]}"; do
  has_file "$f" || fail "the package lacks /usr/$f"
done

# Every shared library a packaged program names (its direct needs; the packages of those
# bring their own) comes from a package that Depends names. ldd says where each is found.
owner() {
  local path=$1 p line
  for p in "$path" "/usr${path#/usr}" "${path#/usr}"; do
    if line=$(dpkg -S "$p" 2>/dev/null); then
      echo "${line%%:*}"
      return 0
    fi
  done
  return 1
}
root=$out/root
dpkg-deb -x "$deb" "$root"
# The programs' modules (loaded at run time, so no program names them) are in the package too.
modules=()
for module in yaoyuan-cli-zones.so $([ "$with_window" = 1 ] && echo yaoyuan-cli-picture.so); do
  path=$(find "$root/usr/lib" -path "*/yaoyuan/$module" | head -n 1)
  if [ -n "$path" ]; then modules+=("$path"); else fail "the package lacks the module $module"; fi
done
for program in "$root"/usr/bin/* "${modules[@]}"; do
  # "libm.so.6 => /lib/…/libm.so.6 (…)", and the loader as "/lib64/ld-linux-x86-64.so.2 (…)".
  found=$(ldd "$program" | awk '$2 == "=>" {print $1, $3}
    $1 ~ /^\// {n = split($1, part, "/"); print part[n], $1}')
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v s="$soname" '$1 == s {print $2}' <<<"$found")
    if [[ $path != /* ]]; then
      fail "${program##*/} needs $soname, which is not found"
    elif pkg=$(owner "$(readlink -f "$path")") || pkg=$(owner "$path"); then
      names_package "$pkg" || fail "${program##*/} needs $soname from $pkg, which Depends does not name"
    else
      fail "${program##*/} needs $path, which no Debian package provides"
    fi
  done
done

# The C library at least as new as the newest of its symbol versions any of them uses.
libc=$(sed -n 's/.*libc6 (>= \([0-9.]*\)).*/\1/p' <<<"$depends")
newest=$(for f in "$root"/usr/bin/* "${modules[@]}"; do readelf --dyn-syms -W "$f"; done |
  grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
if [ -z "$libc" ]; then
  fail "Depends names no version of libc6"
elif [ "$(printf '%s\n%s\n' "$newest" "$libc" | sort -V | tail -n 1)" != "$libc" ]; then
  fail "the programs use symbols of glibc $newest, but Depends asks for libc6 (>= $libc)"
fi

if [ "$with_window" = 1 ]; then
  # Qt loads its platform plugin at run time, so no ldd shows it.
  if line=$(dpkg -S 'qt6/plugins/platforms/libqxcb.so' 2>/dev/null); then
    pkg=${line%%:*}
    names_package "$pkg" || fail "the X11 platform plugin is in $pkg, which Depends does not name"
  fi
  names_package fonts-wqy-microhei || names_package fonts-noto-cjk ||
    fail "Depends names no font with the Chinese characters the window shows"
fi

exit $status
