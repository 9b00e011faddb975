#pragma once
// Delivery of output-log text from any thread to the UI thread's output view.
#include <functional>
#include <string>

namespace hw {

using OutputSink = std::function<void(const std::string& text)>;

// Sets the receiver of log text (the output view, or a console printer); an empty sink means
// no output view exists. Called on the UI thread.
void SetOutputSink(OutputSink sink);

// Queues text for the sink. With an application object the text is delivered on its thread by
// a posted call, so a worker never waits for the UI thread; without one it is delivered at once.
void PostOutputText(std::string text);

}  // namespace hw
