// A one-line label that shortens its text with an ellipsis to fit its width instead of
// cutting it at the edge or widening the window: a path loses its middle (the folder's
// start and the file's name stay), a notice its end. text() stays whole, and a shortened
// label shows the whole text as its tooltip unless it has one of its own.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    // The least width the label keeps in a crowded row: keepChars characters of its text
    // and the ellipsis; the end of the text (for a path: the file's name, up to that many
    // characters) when the middle is elided, its start otherwise. 0 keeps only the ellipsis.
    void setKept(int keepChars);
    // Without widening, the label asks for no more than that least width and takes the
    // room its row has to spare (give it a stretch); with it, it asks for its whole text.
    void setWidening(bool widening);

    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString kept() const;
    QRect textRect() const;

    Qt::TextElideMode mode_;
    int keepChars_ = 0;
    bool widening_ = true;
};
