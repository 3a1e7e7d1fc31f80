// A window class whose construction fails, linked into a test build of the launcher in place of
// the real one: the program must show the failure in its error box and end with exit code 0.
// The message is CORVANTA_FAILURE_MESSAGE where that is set.
#include <cstdlib>

#include "Unit1.h"
#include "platform/sysutils.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  const char* message = std::getenv("CORVANTA_FAILURE_MESSAGE");
  throw Exception(message != nullptr ? message : "The settings folder cannot be read.");
}
