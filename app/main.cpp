#include <cstdio>

int main() {
  std::puts("shopclient");
  return 0;
}
