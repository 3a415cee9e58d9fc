# Two commands that need no set-up on a Debian machine (as root):
#   make run   installs what is missing, builds the program and starts it
#   make test  installs what is missing, builds with sanitizers and runs every test through CTest

SHELL := /bin/bash
JOBS ?= $(shell nproc)

# Debian packages by what needs them; each target installs only the missing ones of its list.
# Building and running the program (xvfb-run stands in for a missing display; the Wayland plugin
# lets it run natively on a Wayland desktop):
RUN_PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins \
                libgl-dev fonts-dejavu-core xvfb xauth qt6-wayland
# The fuzzing build (clang's libFuzzer and sanitizer runtimes):
FUZZ_PACKAGES := clang libclang-rt-dev
# Building the Debian package from debian/ (its Build-Depends are these and RUN_PACKAGES;
# dpkg-buildpackage also insists on build-essential, which a minimal system lacks):
PACKAGE_PACKAGES := build-essential dpkg-dev debhelper
# The tests: the virtual display and its tools, the accessibility bus, the screen reader, the
# clipboard, the PDF reader, the checkers of the package, its menu entry, metadata, manual page
# and file type, and for the package's own tests two builds compared bit for bit (one under a
# shifted clock with faketime, in a locale compiled from `locales`; diffoscope shows a
# difference) and autopkgtest:
TEST_PACKAGES := xdotool openbox x11-utils imagemagick poppler-utils python3 python3-pyatspi orca \
                 at-spi2-core dbus dbus-x11 wmctrl xclip weston desktop-file-utils lintian \
                 appstream man-db xdg-utils shared-mime-info libfile-mimeinfo-perl libglib2.0-bin \
                 faketime locales diffoscope autopkgtest mmdebstrap uidmap
# autopkgtest tests the package in a testbed of its own, never on this machine: a minimal Debian
# root that mmdebstrap makes once into this tarball, which autopkgtest-virt-unshare unpacks
# afresh for each run, as root of a user namespace whose ids come from root's subordinate range.
TESTBED_SUITE := bookworm
TESTBED_MIRRORS := "deb http://deb.debian.org/debian $(TESTBED_SUITE) main" \
                   "deb http://deb.debian.org/debian $(TESTBED_SUITE)-updates main" \
                   "deb http://deb.debian.org/debian-security $(TESTBED_SUITE)-security main"
TESTBED := build/testbed/$(TESTBED_SUITE).tar
# The benchmarks, which drive the release build on a private virtual display and watch it paint
# through the display server's DAMAGE extension:
BENCH_PACKAGES := python3 openbox x11-utils xdotool pkg-config libxcb-damage0-dev

.PHONY: deps deps-run deps-fuzz deps-package deps-test deps-bench run test release package \
        test-build fuzz-build fuzz bench clean testbed-ids

# How long `make fuzz` fuzzes each target, in seconds.
FUZZ_SECONDS ?= 600
# The longest input the fuzzers try: past the saved file's 64 KiB read limit, and as long as a
# name a saved file can bring into the report.
FUZZ_MAX_LEN ?= 70000
# The fuzz targets, one for each folder of seeds in fuzz/corpus: build/fuzz/fuzz/fuzz_<name>.
FUZZ_TARGETS := $(notdir $(wildcard fuzz/corpus/*))

# $(call install-missing,<packages>): installs those of <packages> that are not installed yet.
define install-missing
	@missing=""; \
	for p in $(1); do \
	    dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps-run:
	$(call install-missing,$(RUN_PACKAGES))
deps-fuzz:
	$(call install-missing,$(FUZZ_PACKAGES))
deps-package:
	$(call install-missing,$(PACKAGE_PACKAGES))
deps-test:
	$(call install-missing,$(TEST_PACKAGES))
deps-bench:
	$(call install-missing,$(BENCH_PACKAGES))
# Everything any target needs.
deps: deps-run deps-fuzz deps-package deps-test deps-bench

release: deps-run
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build build/release -j $(JOBS)

run: release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running on a virtual X display with xvfb-run."; \
	    xvfb-run -a build/release/app/lindenmere; \
	else \
	    build/release/app/lindenmere; \
	fi

# The Debian package, built from debian/ by dpkg-buildpackage as Debian builds it (with the unit
# tests, unless DEB_BUILD_OPTIONS says nocheck), in build/deb/: lindenmere_<version>_<arch>.deb
# beside its debugging symbols (packaging/build_deb.sh).
DEB_DIR := build/deb
DEB_BUILD_OPTIONS ?= parallel=$(JOBS)
package: deps-run deps-package
	DEB_BUILD_OPTIONS="$(DEB_BUILD_OPTIONS)" packaging/build_deb.sh $(DEB_DIR)

fuzz-build: deps-fuzz deps-run
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINDENMERE_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)

# Fuzzes each target in turn for FUZZ_SECONDS, starting from its seeds in fuzz/corpus/<name>;
# the inputs it learns land in build/fuzz/corpus/<name>, its findings in build/fuzz/<name>-*.
fuzz: fuzz-build
	set -e; for name in $(FUZZ_TARGETS); do \
	    mkdir -p build/fuzz/corpus/$$name; \
	    build/fuzz/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) \
	        -print_final_stats=1 -artifact_prefix=build/fuzz/$$name- \
	        build/fuzz/corpus/$$name fuzz/corpus/$$name; \
	done

# The testbed's root, made once (its package lists are left out; autopkgtest refreshes them
# inside the testbed before each run).
$(TESTBED): | deps-test
	mkdir -p $(@D)
	mmdebstrap --variant=apt --format=tar $(TESTBED_SUITE) $@.part $(TESTBED_MIRRORS)
	mv $@.part $@

# unshare --map-auto gives the testbed the first range of root's subordinate user and group ids.
# Where root has none, this gives it 65536 ids above every range handed out so far: a change to
# /etc/subuid and /etc/subgid of this machine, made once.
testbed-ids:
	@for file in /etc/subuid /etc/subgid; do \
	    touch $$file; \
	    if ! grep -q '^root:' $$file; then \
	        start=$$(awk -F: 'BEGIN { s = 100000 } $$2 + $$3 > s { s = $$2 + $$3 } END { print s }' $$file); \
	        echo "Giving root the subordinate ids $$start to $$((start + 65535)) in $$file"; \
	        echo "root:$$start:65536" >>$$file; \
	    fi; \
	done

# The end-to-end tests start the release build, the program as a user gets it, and check its
# Debian package; each fuzz target runs over its seed corpus. The package is built without its
# unit tests here, as they run below under the sanitizers.
test-build: DEB_BUILD_OPTIONS = nocheck parallel=$(JOBS)
test-build: release fuzz-build package deps-test $(TESTBED) testbed-ids
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLINDENMERE_SANITIZE=ON \
	      -DLINDENMERE_TESTBED=$(CURDIR)/$(TESTBED) \
	      -DLINDENMERE_E2E_BINARY=$(CURDIR)/build/release/app/lindenmere \
	      -DLINDENMERE_FUZZ_DIR=$(CURDIR)/build/fuzz/fuzz \
	      -DLINDENMERE_DEB="$$(echo $(CURDIR)/$(DEB_DIR)/lindenmere_*.deb)"
	cmake --build build/test -j $(JOBS)

test: test-build
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The contributor's loop: the sanitizer build and the fuzz targets, then the unit tests and the
# replays of the fuzz corpora (CTest label "unit"). It installs nothing, builds no package and
# needs no root; it shares build/test and build/fuzz with `make test`, so either reuses what the
# other built. (The tests that need root say so and skip.)
CHECK_TOOLS := cmake g++ clang++
.PHONY: check
check:
	@for tool in $(CHECK_TOOLS); do \
	    command -v $$tool >/dev/null || { \
	        echo "make check: $$tool is missing; 'make deps' (as root) installs it."; \
	        exit 1; }; \
	done
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINDENMERE_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLINDENMERE_SANITIZE=ON \
	      -DLINDENMERE_FUZZ_DIR=$(CURDIR)/build/fuzz/fuzz
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest -L unit --output-on-failure -j $(JOBS)

# Benchmarks on the release build, each against the toolkit's floor measured in the same run;
# fails when a budget is missed.
bench: deps-run deps-bench
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLINDENMERE_BENCH=ON
	cmake --build build/release -j $(JOBS)
	/usr/bin/python3 bench/run_bench.py build/release

clean:
	rm -rf build
