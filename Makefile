# make run    build Ledgra and start it on its embedded database
# make test   build Ledgra and run every test
# make bench  build and run every benchmark executable
# make sanitize  build and run every test again under AddressSanitizer and UndefinedBehaviorSanitizer
BUILD ?= build
comma := ,
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
# Each test executable runs its tests in TEST_BATCHES processes (gtest's shards) instead of one
# process a test, which halves the time of a whole run. TEST_BATCHES=0 registers every test
# with CTest on its own, for `ctest -R Suite.Test` (the folder is configured again).
TEST_BATCHES ?= 4

.PHONY: run test bench sanitize deps configure build clean

deps:
	@scripts/deps.sh

# Configures a build folder only when it has not been configured with this very command
# (another CMAKE_FLAGS, a new folder): once it has, Ninja itself runs CMake again when a
# CMakeLists.txt or a globbed folder changed. The command a folder was configured with is
# kept in it, in .configured-with.
#   $(call configure_once,FOLDER,CMAKE ARGUMENTS)
define configure_once
	@cmd='cmake -S . -B $(1) -G Ninja $(subst ','\'',$(2))'; \
	 if [ ! -f $(1)/build.ninja ] || [ "$$(cat $(1)/.configured-with 2>/dev/null)" != "$$cmd" ]; then \
	   eval "$$cmd" >/dev/null && printf '%s\n' "$$cmd" >$(1)/.configured-with; \
	 fi
endef

configure: deps
	$(call configure_once,$(BUILD),-DCMAKE_BUILD_TYPE=Release -DLEDGRA_TEST_BATCHES=$(TEST_BATCHES) $(CMAKE_FLAGS))

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/app/ledgra ]; then $(BUILD)/app/ledgra; \
	 else echo "Built. The program's start-up is not part of this build yet."; fi

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A second build folder, so the normal build stays as it is. Any sanitizer report fails the test.
# The comparisons with LibreOffice ran in `make test` on the same files: this run leaves them out.
# The tests run in batches as in `make test` (a sanitized process takes most of a second to
# start). The tests' own code is not instrumented (the libraries are): that was most of the
# sanitizer build's time.
# Warnings are the normal build's to stop: at -O1 with sanitizers GCC warns falsely in its own headers.
SANITIZE_FLAGS = -O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
sanitize: deps
	$(call configure_once,$(BUILD)-sanitize,-DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address$(comma)undefined" -DLEDGRA_WERROR=OFF \
	  -DLEDGRA_TEST_BATCHES=$(TEST_BATCHES) -DLEDGRA_TEST_OPTIMIZE="-O0;-g0;-fno-sanitize=all;-DLEDGRA_LIBRARIES_SANITIZED" $(CMAKE_FLAGS))
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen LEDGRA_SOFFICE_COMPARED=1 \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/deps.sh --bench
	$(call configure_once,$(BUILD)-bench,-DCMAKE_BUILD_TYPE=Release -DLEDGRA_BUILD_TESTS=OFF -DLEDGRA_BUILD_BENCH=ON)
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@status=0; for b in $$(cat $(BUILD)-bench/bench/benchmarks.txt); do \
	  echo "== $$b"; $$b || status=1; done; exit $$status

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize
