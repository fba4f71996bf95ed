#pragma once
// Control arrays: repeated controls indexed from 1 whose events share one handler that receives
// the element's index. Element 1 is designed with the window; an element loaded at run time copies
// every property of element 1 but starts hidden, and can be destroyed again.

#include "common/failure.h"
#include "ui/controls.h"

#include <QPointer>
#include <functional>
#include <map>
#include <string>

namespace tucngu {

template <typename T> class ControlArray {
public:
    using Handler = std::function<void(int index)>;

    // baseName + index is each element's object name ("Label" -> "Label1", "Label2" ...).
    explicit ControlArray(QString baseName) : baseName_(std::move(baseName)) {}

    // Takes a designed element (element 1, or every element of an array drawn whole).
    void adopt(int index, T* element)
    {
        if (elements_.count(index))
            throw Failure(failureText("is already loaded", index));
        element->setObjectName(nameOf(index));
        attach(index, element);
    }

    // A new element copying element 1, hidden, drawn just above the elements before it.
    T& load(int index)
    {
        if (elements_.count(index))
            throw Failure(failureText("is already loaded", index));
        T& first = (*this)(1);
        T& top = (*this)(ubound());
        auto* element = static_cast<T*>(first.clone(first.parentWidget(), nameOf(index)));
        placeAbove(element, &top);
        attach(index, element);
        return *element;
    }

    // Destroys a loaded element; the designed element 1 stays.
    void unload(int index)
    {
        if (index == 1)
            throw Failure(failureText("cannot be unloaded: it belongs to the design", index));
        T* element = &(*this)(index);
        elements_.erase(index);
        element->hide();
        element->deleteLater();
    }

    bool loaded(int index) const { return elements_.count(index) && elements_.at(index); }
    T& operator()(int index) const
    {
        auto it = elements_.find(index);
        if (it == elements_.end() || !it->second)
            throw Failure(failureText("is not loaded", index));
        return *it->second;
    }
    // The highest loaded index, 0 when empty.
    int ubound() const { return elements_.empty() ? 0 : elements_.rbegin()->first; }

    void onClick(Handler handler) { click_ = std::move(handler); }
    void onDoubleClick(Handler handler) { doubleClick_ = std::move(handler); }
    void onMouseMove(Handler handler) { mouseMove_ = std::move(handler); }

private:
    QString nameOf(int index) const { return baseName_ + QString::number(index); }
    std::string failureText(const char* what, int index) const
    {
        return "Control array element " + nameOf(index).toStdString() + " " + what;
    }

    void attach(int index, T* element)
    {
        elements_[index] = element;
        QObject::connect(element, &Control::clicked, element, [this, index] {
            if (click_)
                click_(index);
        });
        QObject::connect(element, &Control::doubleClicked, element, [this, index] {
            if (doubleClick_)
                doubleClick_(index);
        });
        QObject::connect(element, &Control::mouseMoved, element, [this, index] {
            if (mouseMove_)
                mouseMove_(index);
        });
    }

    // The array keeps its place in the window's drawing order: a new element goes right above the
    // array's top element, not above every other control of the window.
    static void placeAbove(QWidget* element, QWidget* below)
    {
        const QObjectList& siblings = below->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
            auto* widget = qobject_cast<QWidget*>(siblings[i]);
            if (widget && widget != element && !widget->isWindow()) {
                element->stackUnder(widget);
                return;
            }
        }
        element->raise();
    }

    QString baseName_;
    std::map<int, QPointer<T>> elements_;
    Handler click_;
    Handler doubleClick_;
    Handler mouseMove_;
};

}  // namespace tucngu
