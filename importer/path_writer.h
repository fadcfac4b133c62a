// The tool path in the dialect: travel and cutting moves in the order the controller runs
// them, within the import's tolerance and output bounds.
#pragma once

#include <optional>
#include <string>

#include "importer/arc_chords.h"
#include "importer/import_messages.h"
#include "importer/import_types.h"
#include "importer/output_program.h"

namespace vorlath {

// A reason for refusing the source line at hand; nullopt when all went well.
using Problem = std::optional<NoteMessage>;

// The controller runs each line's X/Y part first, then Z. So a line that raises Z while it
// travels would drag the tool low across the work, and one that lowers Z would cut the
// straight X/Y line at the old height and then plunge. The writer therefore:
//   - travel (G0): raises Z on a line of its own before any X/Y travel; lowers it only
//     after the X/Y travel (the controller's own order);
//   - cut (G1) that changes X/Y and Z together (ramps, helices): splits it into pieces whose
//     Z step is within the tolerance, each with Z first when rising and last when falling,
//     so the tool never goes below the straight path and stays within the tolerance of it.
// The tool starts at the origin, where the controller stands when a program begins.
class PathWriter {
public:
    explicit PathWriter(const ImportOptions& options)
        : options_(options), output_(options.maxOutputLines) {}

    const Point3& position() const { return position_; }
    Problem travel(const Point3& to);
    Problem cut(const Point3& to);
    // An arc from the position to arc.end; start, tolerance and bound are filled in here.
    Problem arc(ArcRequest arc);

    int64_t linesWritten() const { return output_.lines(); }
    OutputProgram& output() { return output_; }
    const OutputProgram& output() const { return output_; }

private:
    Problem emit(Motion motion, const Point3& to);

    const ImportOptions& options_;
    OutputProgram output_;
    Point3 position_{};
};

}  // namespace vorlath
