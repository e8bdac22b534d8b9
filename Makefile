# Front door: `make demo` starts the window on a scratch copy of the sample
# Skyvane directory, `make check` builds and runs every test (and the robustness
# checks), `make deb` builds the Debian package. They install missing
# packages: demo what building and running need, deb what building and
# packaging need, check all of that and what the tests add.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps deps-package deps-tests build build-programs demo demo-today check check-robustness deb clean

all: build

deps:
	bash scripts/install-deps.sh

deps-package:
	bash scripts/install-deps.sh --package

deps-tests:
	bash scripts/install-deps.sh --tests

# The programs alone: needs only what running needs.
build-programs: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXAVCIS_TESTS=OFF -DXAVCIS_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS)

# Everything: the programs, the tests and the benchmarks.
build: deps-tests
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXAVCIS_TESTS=ON -DXAVCIS_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

demo: build-programs
	bash scripts/demo.sh $(BUILD)

# The same, on today's reports of samples/reports imported by xavcis-import.
demo-today: build-programs
	bash scripts/demo.sh $(BUILD) today

# Ends with one line: what passed, or which part failed (scripts/check.sh).
check:
	@JOBS=$(JOBS) bash scripts/check.sh $(BUILD)

# The test suite under ASan and UBSan, valgrind on the converter, a short
# run of every fuzz target (ROBUSTNESS.md).
check-robustness: build
	JOBS=$(JOBS) bash scripts/check-robustness.sh $(BUILD)

# The Debian package of the programs alone, from a build directory of its
# own: build-deb/xavcis_VERSION_ARCH.deb. It needs no test tool.
deb: deps-package
	cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXAVCIS_TESTS=OFF -DXAVCIS_BENCH=OFF
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack
	lintian build-deb/*.deb

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-deb
