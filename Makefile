# Zandrel: `make test` installs what is missing, builds and runs every test;
# `make run` builds and starts the app against the bundled local server.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# What people install: the window without --automation, which only the test build accepts.
RELEASE_BUILD := build-release
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: install install-built uninstall deb deps build build-release build-asan build-fuzz check-format test test-main test-asan test-fuzz-corpus fuzz run bench clean

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDREL_AUTOMATION=ON

$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZANDREL_SANITIZE=ON -DZANDREL_HOST=OFF

$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZANDREL_FUZZ=ON -DZANDREL_HOST=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Each fuzz target once over its seed corpus: every earlier finding is a seed there.
test-fuzz-corpus: build-fuzz
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -R '_corpus$$'

# Each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600); findings land in build-fuzz/.
fuzz: build-fuzz
	@scripts/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

check-format: deps
	@scripts/check_format.sh

test: check-format test-main test-asan test-fuzz-corpus

build-release: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# DESTDIR, when given, is passed on to cmake through the environment, and kept for uninstall.
install: build-release
	@$(MAKE) --no-print-directory install-built

# Installs what $(RELEASE_BUILD) holds, without building it first.
install-built:
	cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)
	printf '%s' "$$DESTDIR" > $(RELEASE_BUILD)/install_destdir

# Removes the files the last install from this build put in place: they are listed in
# $(RELEASE_BUILD)/install_manifest.txt without the DESTDIR that install used, which is added back,
# so a staging root's uninstall never touches the real system. Folders shared with other programs stay.
uninstall:
	@test -f $(RELEASE_BUILD)/install_manifest.txt || { echo "Nothing was installed from $(RELEASE_BUILD)"; exit 1; }
	awk -v root="$$(cat $(RELEASE_BUILD)/install_destdir 2>/dev/null)" '{ print root $$0 }' \
	  $(RELEASE_BUILD)/install_manifest.txt | xargs -d '\n' rm -fv
	rm -f $(RELEASE_BUILD)/install_manifest.txt $(RELEASE_BUILD)/install_destdir

deb: build-release
	cd $(RELEASE_BUILD) && cpack -G DEB

run: build
	@scripts/run.sh $(BUILD)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDREL_BENCH=ON -DZANDREL_AUTOMATION=ON
	cmake --build build-bench -j $(JOBS)
	bench/run.sh build-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-bench
