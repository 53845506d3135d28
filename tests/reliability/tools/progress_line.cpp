/*
 * Sends progress straight to the descriptor with write(2), so no text waits in a stdio buffer when
 * the process is killed.
 */
#include "tests/reliability/tools/progress_line.h"

#include <unistd.h>

#include <cstdlib>

namespace reliability {

void say(const std::string& line) {
    std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) std::_Exit(4);  // the harness is gone
        done += std::size_t(n);
    }
}

}  // namespace reliability
