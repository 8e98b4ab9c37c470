# Installs the Debian packages the project needs, skipping those already present.
# Sourced by scripts/run and scripts/test; needs no input.
kelvorin_packages=(
  cmake g++ make ninja-build pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev libpugixml-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  gnuplot-nox
)
# What the suite needs besides: a virtual display with a small window manager for the window tests, the
# validators of the desktop entry and the AppStream file, and dpkg-shlibdeps for the package's dependencies.
# clang 14 and its runtime build the fuzz targets with libFuzzer.
kelvorin_test_packages=(
  xvfb xauth openbox x11-utils
  desktop-file-utils appstream dpkg-dev
  clang-14 libclang-rt-14-dev
)

kelvorin_install_deps() {
  local missing=() pkg
  for pkg in "${kelvorin_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local apt=(apt-get)
  [ "$(id -u)" -ne 0 ] && apt=(sudo apt-get)
  export DEBIAN_FRONTEND=noninteractive
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# Parallel build jobs: KELVORIN_JOBS when set (to share a machine), else one per core.
kelvorin_jobs() {
  if [ -n "${KELVORIN_JOBS:-}" ]; then
    echo "$KELVORIN_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}
