#pragma once

#include "handling/handlingdata.h"
#include "handling/load.h"
#include "handling/save.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <string>
#include <vector>

// The views and sinks of the tests, benchmarks and fuzz targets.

// A readerview that does nothing.
struct nullview : handling::readerview {
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};

// A readerview that records what the reader asked of it: the calls other than addtocarlist in
// order, and the list as it stands.
struct recordingview : handling::readerview {
    std::vector<std::string> calls;
    std::vector<std::string> carlist;
    void clearfields() override { calls.push_back("clearfields"); }
    void clearcarlist() override {
        calls.push_back("clearcarlist");
        carlist.clear();
    }
    void addtocarlist(const std::string& identifier) override { carlist.push_back(identifier); }
    void carlistdone() override { calls.push_back("carlistdone"); }
    void forget() {
        calls.clear();
        carlist.clear();
    }
    // Whether no call came since the view was made or forgot.
    bool untouched() const { return calls.empty() && carlist.empty(); }
};

// A messagesink that records what it was asked to show.
struct recordingsink : handling::messagesink {
    struct failure {
        QString path;
        handling::fileresult result;
    };
    std::vector<failure> failures;
    std::vector<handling::refusal> refusals;
    void showfailure(const QString& path, const handling::fileresult& result) override {
        failures.push_back({path, result});
    }
    void showrefusal(const handling::handlingdata&, const handling::refusal& refused) override {
        refusals.push_back(refused);
    }
};

inline void loadtext(handling::handlingdata& data, std::string_view bytes) {
    nullview view;
    handling::loadbytes(data, bytes, view);
}

inline QByteArray filecontent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool writefile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
