# The newcomer's front door. The build itself is CMake + Ninja in build/.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps deps-test configure build test fuzz mutation bench run install package clean

all: build

deps:
	@scripts/install-deps.sh build

deps-test:
	@scripts/install-deps.sh test

configure: deps-test
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

FUZZ_SECONDS ?= 20
FUZZ_LONG_SECONDS ?= 300

# The page's linter (scripts/lint-web.sh) runs before the tests: it takes seconds.
# No test gets a second try: one that fails by chance is mended, not retried.
test: build
	@scripts/lint-web.sh
	@scripts/check-mac-backend.sh
	@scripts/mac-check/test-planted-faults.sh
	@scripts/with-display.sh ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@scripts/run-fuzzers.sh $(FUZZ_SECONDS)
	@scripts/run-static-analysis.sh $(BUILD_DIR) build-fuzz
	@CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/run-sanitizers.sh

fuzz: deps-test
	@scripts/run-fuzzers.sh $(FUZZ_LONG_SECONDS)

# The page's mutation score (scripts/run-mutation.sh): long, so not part of make test.
mutation: deps-test
	@scripts/run-mutation.sh

bench: build
	@scripts/with-display.sh bench/run-all.sh $(BUILD_DIR)

run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@scripts/run-app.sh $(BUILD_DIR)

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(or $(PREFIX),/usr/local)"

package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR)
