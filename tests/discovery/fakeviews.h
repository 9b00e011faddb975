#pragma once
// A main frame and progress window that record what the engine asked of them, for headless
// discovery tests.
#include <string>
#include <utility>
#include <vector>

#include "core/globaldata.h"
#include "core/views.h"
#include "support/fakeframe.h"

namespace hw::test {

class FakeProgress : public IProgressWindow {
 public:
  void SetCaption(const std::string& utf8) override { captions.push_back(utf8); }
  void SetRange(int low, int high) override { ranges.push_back({low, high}); }
  void SetStep(int s) override { step = s; }
  void SetPosition(int position) override { positions.push_back(position); }
  void StepIt() override { ++steps; }
  void SetAbortNotification(int id) override { aborts.push_back(id); }
  void StartAnimation() override { ++animations; }
  std::vector<std::string> captions;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions, aborts;
  int step = 0, steps = 0, animations = 0;
};

// A frame whose progress window records too.
class FrameWithProgress : public FakeFrame {
 public:
  FakeProgress progress;
  int opened = 0;

 protected:
  IProgressWindow* CreateProgressWindow() override {
    ++opened;
    progress = FakeProgress();
    return &progress;
  }
};

// Plugs the fake frame into the global state for the life of a test.
struct ViewSet {
  explicit ViewSet(CGlobalDataStorage& gds) : gds_(gds) { gds.mainFrame = &frame; }
  ~ViewSet() { gds_.mainFrame = nullptr; }
  FrameWithProgress frame;

 private:
  CGlobalDataStorage& gds_;
};

}  // namespace hw::test
