#pragma once
// The tool windows on Qt: each window's view is made by a factory registered
// under the window's name, lies as a child widget over the main window's
// browser area at the place PositionSubForm gave it, and can be shown as a
// modal window over the main window.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "platform/ToolWindowHost.h"

namespace varnel {

class QtPrinter;
class WindowRegistry;

class QtToolWindowHost : public QObject, public ToolWindowHost {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    // `area`: the main window's widget the tool windows lie on. Loaded views
    // are registered under their names in `registry` when one is given.
    QtToolWindowHost(QWidget* area, QtPrinter& printer, WindowRegistry* registry = nullptr);

    // The view of a window name.
    void Register(const std::string& name, Factory factory);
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
    void ShowModal(const std::string& name) override;

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> view;
        Point place;
    };
    Entry* Find(const std::string& name);
    const Entry* Find(const std::string& name) const;

    QPointer<QWidget> area_;
    QtPrinter& printer_;
    WindowRegistry* registry_;
    std::map<std::string, Entry> entries_;
};

}  // namespace varnel
