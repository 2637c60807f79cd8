#pragma once
// The program's other windows on Qt: each window's view is made by a factory
// registered under the window's name. A tool window lies as a child widget
// over the main window's browser area at the place PositionSubForm gave it;
// a dialog window is a window of its own over the main window. Either can be
// shown modal: the rest of the program then takes no input until it hides.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "ports/ToolWindowHost.h"

namespace varnel {

class QtPrinter;
class FormRegistry;

class QtToolWindowHost : public QObject, public ToolWindowHost {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    enum class Placement { OverBrowser, OwnWindow };

    // `area`: the main window's widget the tool windows lie on. Loaded views
    // are registered under their names in `registry` when one is given.
    QtToolWindowHost(QWidget* area, QtPrinter& printer, FormRegistry* registry = nullptr);

    // The view of a window name.
    void Register(const std::string& name, Factory factory, Placement placement = Placement::OverBrowser);
    // Destroys every loaded view at once (the program ends: the views go
    // before the cores they draw).
    void DestroyViews();
    // The loaded view of a window (null when not loaded).
    QWidget* View(const std::string& name) const;

    bool IsLoaded(const std::string& name) const override;
    bool IsVisible(const std::string& name) const override;
    void Load(const std::string& name) override;
    void Show(const std::string& name) override;
    void Hide(const std::string& name) override;
    void Unload(const std::string& name) override;
    Size OuterSize(const std::string& name) const override;
    void Move(const std::string& name, Point topLeft) override;
    void PrintImage(const std::string& name) override;
    void ShowModal(const std::string& name, std::function<void()> closed) override;

private:
    struct Entry {
        Factory factory;
        Placement placement = Placement::OverBrowser;
        QPointer<QWidget> view;
        Point place;
        // Runs once when a modal showing ends.
        std::function<void()> closed;
    };
    Entry* Find(const std::string& name);
    // A modal showing has ended: back to its place, then its `closed`.
    void EndModal(const std::string& name);
    const Entry* Find(const std::string& name) const;

    QPointer<QWidget> area_;
    QtPrinter& printer_;
    FormRegistry* registry_;
    std::map<std::string, Entry> entries_;
};

}  // namespace varnel
