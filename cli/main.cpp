#include <cstdio>

int main() {
  std::puts("usage: zandrel-cli <command> [options]");
  return 0;
}
