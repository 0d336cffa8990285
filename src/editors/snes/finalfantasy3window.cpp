// Final Fantasy III's window: the Float boxes flip between Yes and No on a click instead
// of taking typing.
#include "core/editordescription.h"
#include "toolkit/clickstep.h"
#include "toolkit/windowparts.h"

namespace {

QString flipYesNo(const QString& text)
{
    if (text == u"Yes")
        return QStringLiteral("No");
    if (text == u"No")
        return QStringLiteral("Yes");
    return text;
}

const windowparts::Quirks quirks({QStringLiteral("FF3")}, [](const QString&) {
    WindowQuirks q;
    q.makeControl = [](const FieldRow& f) -> QWidget* {
        // The Float fields: the record's one Yes/No choice.
        if (f.codec.kind == ValueKind::Choice && f.codec.choices == QStringList{QStringLiteral("Yes"), QStringLiteral("No")})
            return makeClickStepper(StepControl::TextBox, flipYesNo);
        return nullptr;
    };
    q.afterBuild = [](WindowContext& w) {
        if (QWidget* general = w.control(QStringLiteral("Text13")))
            general->parentWidget()->setObjectName(QStringLiteral("Frame3"));
    };
    return q;
});

} // namespace
