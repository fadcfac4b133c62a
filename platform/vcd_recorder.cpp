// VcdRecorder: each change of the data lines with its time, written as a VCD file.
#include "platform/vcd_recorder.h"

#include <fstream>

namespace vorlath {

namespace {
// One printable VCD identifier per bit, counting up from '!': bit 0 is '!', bit 7 is '('.
char wireId(int bit) { return static_cast<char>('!' + bit); }
}  // namespace

// The start count and frequency are taken at construction, so every timestamp is relative to this
// moment and a frequency that changes later is not seen.
VcdRecorder::VcdRecorder(MonotonicCounter& clock, int32_t address, uint8_t initialValue)
    : clock_(clock),
      address_(address),
      initialValue_(initialValue),
      startCount_(clock.count()),
      frequency_(clock.frequency()) {}

// Ticks since construction times 1e6 divided by the frequency, in double to avoid overflow: at
// frequency 1e6 one tick is one microsecond. A frequency of 0 or less gives time 0.
int64_t VcdRecorder::nowUs() const {
    const int64_t ticks = clock_.count() - startCount_;
    return frequency_ > 0
               ? static_cast<int64_t>(static_cast<double>(ticks) * 1000000.0 / frequency_)
               : 0;
}

void VcdRecorder::dataChanged(int32_t address, uint8_t value) {
    // Changes at other addresses are ignored; a change to the same value is still appended, and
    // write prints no bit lines for it.
    if (address != address_) return;
    changes_.push_back({nowUs(), value});
}

void VcdRecorder::write(std::ostream& out) const {
    out << "$version vorlath $end\n$timescale 1us $end\n$scope module parport $end\n";
    for (int bit = 0; bit < 8; ++bit) {
        // The name adds 2 to the bit because D0 is on pin 2: bit 7 becomes pin9_D7.
        out << "$var wire 1 " << wireId(bit) << " pin" << (bit + 2) << "_D" << bit << " $end\n";
    }
    out << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (int bit = 0; bit < 8; ++bit) out << ((initialValue_ >> bit) & 1) << wireId(bit) << '\n';
    out << "$end\n";
    uint8_t previous = initialValue_;
    int64_t lastTime = 0;
    for (const Change& change : changes_) {
        // A timestamp line is written only when the time differs from the last one, so changes
        // within one microsecond share a line, and changes at time 0 fall under the #0 already
        // written.
        if (change.timeUs != lastTime) {
            out << '#' << change.timeUs << '\n';
            lastTime = change.timeUs;
        }
        for (int bit = 0; bit < 8; ++bit) {
            const int now = (change.value >> bit) & 1;
            // Only bits that differ from the previous value are printed, as VCD expects value
            // changes.
            if (now != ((previous >> bit) & 1)) out << now << wireId(bit) << '\n';
        }
        previous = change.value;
    }
    // endUs_ stays -1 without markEnd, which is never above lastTime (0 or more), so no end time
    // is written.
    if (endUs_ > lastTime) out << '#' << endUs_ << '\n';
}

bool VcdRecorder::writeFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    write(out);
    out.flush();
    // The stream's state covers the open, every write and the flush, so any failure among them
    // gives false.
    return static_cast<bool>(out);
}

}  // namespace vorlath
