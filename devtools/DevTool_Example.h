// Debug page that only logs what the root forwards to it: the pattern for a new page.
#pragma once

#include "devtools/DevToolMain.h"

class DevTool_Example : public DevToolMain {
  public:
    void Open() override;
    void Close() override;
    void Save() override;
    void Restart() override;
};
