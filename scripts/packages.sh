# Installs the Debian packages the build and the tests need, only when some are missing.
VEV_PACKAGES="build-essential cmake ninja-build pkg-config ccache git
 juce-modules-source libgtest-dev libgmock-dev libbenchmark-dev libsamplerate0-dev
 libasound2-dev libjack-jackd2-dev jackd2 libcurl4-gnutls-dev libfreetype-dev libx11-dev libxext-dev
 libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libflac-dev libvorbis-dev libogg-dev
 libpng-dev libjpeg-dev zlib1g-dev libfftw3-dev
 xvfb xauth x11-utils fonts-dejavu-core fonts-dejavu-extra fonts-roboto-unhinted xdg-utils curl clang libclang-rt-14-dev python3 python3-numpy python3-scipy
 chromium openssl"

vev_install_packages()
{
    local missing=""
    for p in $VEV_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    if [ -n "$missing" ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q
        apt-get install -y -q --no-install-recommends $missing
    fi
}
