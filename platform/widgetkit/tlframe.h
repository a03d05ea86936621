// The tree-list control's frame. Qt needs no window class registration; the
// call stays so that start-up keeps its order.
#pragma once

class CTLFrame {
 public:
  static bool RegisterClass(void* instance) {
    (void)instance;
    return true;
  }
};
