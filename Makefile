# Two commands that need no set-up on a Debian machine (as root):
#   make run   installs what is missing, builds the program and starts it
#   make test  installs what is missing, builds with sanitizers and runs every test through CTest

SHELL := /bin/bash
JOBS ?= $(shell nproc)

# Debian packages the build and the tests need; only missing ones are installed.
PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev \
            fonts-dejavu-core xvfb xauth xdotool openbox x11-utils imagemagick poppler-utils \
            python3 python3-pyatspi at-spi2-core dbus dbus-x11 wmctrl desktop-file-utils clang libclang-rt-dev

.PHONY: deps run test release test-build fuzz-build fuzz bench clean

# How long `make fuzz` fuzzes, in seconds.
FUZZ_SECONDS ?= 600

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build build/release -j $(JOBS)

run: release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running on a virtual X display with xvfb-run."; \
	    xvfb-run -a build/release/app/lindenmere; \
	else \
	    build/release/app/lindenmere; \
	fi

fuzz-build: deps
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINDENMERE_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)

# Fuzzes the comparison-file reader for FUZZ_SECONDS; new findings land in build/fuzz.
fuzz: fuzz-build
	mkdir -p build/fuzz/corpus
	build/fuzz/fuzz/fuzz_comparison_file -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/ build/fuzz/corpus fuzz/corpus

# The end-to-end tests start the release build, the program as a user gets it; the fuzz
# target runs over its seed corpus.
test-build: release fuzz-build
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLINDENMERE_SANITIZE=ON \
	      -DLINDENMERE_E2E_BINARY=$(CURDIR)/build/release/app/lindenmere \
	      -DLINDENMERE_FUZZ_BINARY=$(CURDIR)/build/fuzz/fuzz/fuzz_comparison_file
	cmake --build build/test -j $(JOBS)

test: test-build
	cd build/test && ctest --output-on-failure -j $(JOBS)

# Benchmarks on the release build, each against the toolkit's floor measured in the same run;
# fails when a budget is missed.
bench: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLINDENMERE_BENCH=ON
	cmake --build build/release -j $(JOBS)
	/usr/bin/python3 bench/run_bench.py build/release

clean:
	rm -rf build
