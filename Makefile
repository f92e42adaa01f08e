# Two entry points: `make play` builds the game and starts it in a window;
# `make test` builds everything with the sanitizers and runs every test.
# Both install what is missing first (scripts/install-deps).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: play test

play:
	@./scripts/install-deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DBOLT_BRAWL_TESTS=OFF -DBOLT_BRAWL_BENCH=OFF
	@cmake --build $(RELEASE_DIR) --parallel $(JOBS)
	./$(RELEASE_DIR)/bolt-brawl

test:
	@./scripts/install-deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DBOLT_BRAWL_SANITIZE=ON
	@cmake --build $(TEST_DIR) --parallel $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure --parallel $(JOBS)
