// A line edit that is a numeric text field: the key filter on every typed character,
// and the clamp to a maximum on every change the user makes while the clamp is on.
#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>

class NumericLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericLineEdit(QWidget* parent = nullptr);

    // No maximum: the field is never clamped.
    void setMaximum(std::optional<qint32> maximum) { maximum_ = maximum; }
    std::optional<qint32> maximum() const { return maximum_; }
    // Whether the clamp is on right now (the window's Limit switch); without a source
    // a field with a maximum is always clamped.
    void setLimitSource(std::function<bool()> limitOn) { limitOn_ = std::move(limitOn); }
    // Fields that take any key (no filter).
    void setKeyFilter(bool on) { keyFilter_ = on; }
    // At most this many characters can be typed (0: no limit); a longer text set by the
    // program is shown in full.
    void setTypingLength(int characters) { typingLength_ = characters; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clampAfterEdit();
    bool exceedsTypingLength(const QString& inserted) const;

    std::optional<qint32> maximum_;
    std::function<bool()> limitOn_;
    bool keyFilter_ = true;
    int typingLength_ = 0;
};
