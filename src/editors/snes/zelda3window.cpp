// Zelda 3's window: the sword, shield and armour levels are labels stepped by a click,
// and failures have a box of their own.
#include "core/editordescription.h"
#include "toolkit/clickstep.h"
#include "toolkit/platform.h"
#include "toolkit/windowparts.h"

namespace {

// The value labels and the highest value each cycles to.
const struct {
    const char* control;
    int highest;
} kSteppedLabels[] = {{"Label10", 4}, {"Label12", 3}, {"Label14", 2}};

QWidget* steppedLabelFor(const FieldRow& field)
{
    for (const auto& l : kSteppedLabels)
        if (field.control == QLatin1String(l.control))
            return makeClickStepper(StepControl::Label,
                                    [highest = l.highest](const QString& text) { return cycleUpTo(highest, text); });
    return nullptr;
}

const windowparts::Quirks quirks({QStringLiteral("Zelda3")}, [](const QString&) {
    WindowQuirks q;
    q.makeControl = steppedLabelFor;
    // A refused box or a failed write: "Error Saving =(" above what went wrong.
    q.failureBox = [](WindowContext& w, Failure kind, const QString&, const QString& message) {
        const bool saving = kind != Failure::Read;
        platform().messageBox(w.window(), saving ? QStringLiteral("Error Saving =(\n\n") + message : message,
                              QStringLiteral("Zelda 3"), saving ? MessageIcon::Critical : MessageIcon::Exclamation,
                              MessageButtons::Ok);
    };
    return q;
});

} // namespace
