# Thin wrapper around CMake: `make run` starts the engine, `make test` runs every test.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench native install sanitize tsan fuzz clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)

# The engine ends with status 1 after quit, by design: that is the normal end
# here; any other status is passed on.
run: build
	./$(BUILD)/tolvanda; status=$$?; [ $$status -eq 1 ] && exit 0; exit $$status

# The tests need more than the engine (GoogleTest, Python, fairymax): installed
# first when missing, before the build that looks for them.
test:
	bash tools/install-test-deps
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The fixed-depth search of every built-in position; prints the node signature and the speed.
bench: build
	./$(BUILD)/tolvanda-dev bench

# A build for this machine's own instruction set only, kept apart from the portable one.
native:
	cmake -S . -B build-native -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-march=native
	cmake --build build-native -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTOLVANDA_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -L unit

# Unit tests and the threaded tests again under ThreadSanitizer.
tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DTOLVANDA_TSAN=ON
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -L '^(unit|threads)$$'

# Every fuzz target (clang and libFuzzer) for FUZZ_SECONDS each, one after the
# other; fails on the first finding.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fen_record xboard_line console_line edit_words uci_line line_pieces
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTOLVANDA_FUZZ=ON -DTOLVANDA_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	tests/fuzz/run_targets $(FUZZ_SECONDS) build-fuzz $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz build-native
