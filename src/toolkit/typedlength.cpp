/*
 * Limits what can be typed through a validator instead of QLineEdit's maximum length, so a longer
 * text set by a read is not cut.
 */
#include "toolkit/typedlength.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class LengthValidator : public QValidator {
public:
    LengthValidator(int characters, QObject* parent)
        : QValidator(parent)
        , characters_(characters)
    {
    }

    State validate(QString& input, int&) const override
    {
        // An edit that would make the text longer than characters is rejected outright and never
        // kept as Intermediate.
        return input.size() <= characters_ ? Acceptable : Invalid;
    }

private:
    int characters_;
};

} // namespace

void setTypedMaxLength(QLineEdit& box, int characters)
{
    box.setValidator(new LengthValidator(characters, &box));
}
