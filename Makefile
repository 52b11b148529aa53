# Entry points for developers and CI. Each build flavour has its own folder.
NPROC        := $(shell nproc)
BUILD        := build
BUILD_ASAN   := build-asan
BUILD_FUZZ   := build-fuzz
FUZZ_SECONDS ?= 30
ARGS         ?=

CMAKE_GEN := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup configure build run test bench test-asan fuzz format check-format clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) $(CMAKE_GEN); fi

build: configure
	cmake --build $(BUILD) -j$(NPROC)

run: build
	./$(BUILD)/quellstar --content content $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(NPROC)

bench: configure
	cmake --build $(BUILD) -j$(NPROC) --target quellstar_bench
	./$(BUILD)/quellstar_bench $(ARGS)

test-asan: setup
	@if [ ! -f $(BUILD_ASAN)/build.ninja ]; then cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQS_SANITIZE=ON -DQS_BENCH=OFF; fi
	cmake --build $(BUILD_ASAN) -j$(NPROC)
	ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure -j$(NPROC)

fuzz: setup
	@if [ ! -f $(BUILD_FUZZ)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DQS_FUZZ=ON -DQS_BENCH=OFF; fi
	cmake --build $(BUILD_FUZZ) -j$(NPROC) --target fuzz_all
	bash scripts/fuzz $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The style is pinned by .clang-format and clang-format 14, so every machine formats alike.
format: setup
	git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format-14 -i

check-format: setup
	git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format-14 --dry-run --Werror

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
