// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <vector>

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

    // From now on an unloaded element is not destroyed but kept, hidden, without a name and
    // without handlers, and a later load makes it a copy of element 1 again instead of making a
    // new control: a round of the games loads and unloads dozens of elements, and making a
    // control is most of what its load costs.
    void keepUnloaded() { keep_ = true; }

    // A new element copying element 1, hidden, drawn just above the elements before it.
    T& load(int index)
    {
        if (elements_.count(index))
            throw Failure(failureText("is already loaded", index));
        T& first = (*this)(1);
        T& top = (*this)(ubound());
        T* element = nullptr;
        while (!element && !kept_.empty()) {
            element = kept_.back();
            kept_.pop_back();
        }
        if (element) {
            first.copyTo(*element);
            element->setObjectName(nameOf(index));
        } else {
            element = static_cast<T*>(first.clone(first.parentWidget(), nameOf(index)));
        }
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
        if (!keep_) {
            element->deleteLater();
            return;
        }
        QObject::disconnect(element, nullptr, element, nullptr);
        element->setObjectName(QString());
        element->setAccessibleDescription(QString());
        kept_.emplace_back(element);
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

    // An event is connected only once the array handles it, for every element loaded then and later:
    // a round of the games loads dozens of elements, and the word list handles nothing.
    void onClick(Handler handler) { handle(click_, std::move(handler), &Control::clicked); }
    void onDoubleClick(Handler handler) { handle(doubleClick_, std::move(handler), &Control::doubleClicked); }
    void onMouseMove(Handler handler) { handle(mouseMove_, std::move(handler), &Control::mouseMoved); }

private:
    QString nameOf(int index) const { return baseName_ + QString::number(index); }
    std::string failureText(const char* what, int index) const
    {
        return "Control array element " + nameOf(index).toStdString() + " " + what;
    }

    void attach(int index, T* element)
    {
        elements_[index] = element;
        if (click_)
            connect(element, index, click_, &Control::clicked);
        if (doubleClick_)
            connect(element, index, doubleClick_, &Control::doubleClicked);
        if (mouseMove_)
            connect(element, index, mouseMove_, &Control::mouseMoved);
    }

    template <typename Signal> void handle(Handler& slot, Handler handler, Signal signal)
    {
        const bool connected = bool(slot);
        slot = std::move(handler);
        if (connected)
            return;
        for (const auto& [index, element] : elements_)
            if (element)
                connect(element, index, slot, signal);
    }

    // The handler is looked up at each event: it may be replaced after the connection is made.
    template <typename Signal> static void connect(T* element, int index, const Handler& slot, Signal signal)
    {
        QObject::connect(element, signal, element, [&slot, index] {
            if (slot)
                slot(index);
        });
    }

    // The array keeps its place in the window's drawing order: a new element goes right above the
    // array's top element, not above every other control of the window.
    static void placeAbove(QWidget* element, QWidget* below)
    {
        const QObjectList& siblings = below->parentWidget()->children();
        // Made last, it already lies above all its siblings.
        if (siblings.last() == element && siblings.indexOf(below) == siblings.size() - 2)
            return;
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
    bool keep_ = false;
    std::vector<QPointer<T>> kept_;
    Handler click_;
    Handler doubleClick_;
    Handler mouseMove_;
};

}  // namespace tucngu
