// One running program per data folder: the first start claims the folder; a later start on the same
// folder asks the running program to come forward and ends, so two programs never load and save
// the same files.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace zv {

class DataFolderClaim {
public:
    // `comeForward` runs in the program that holds the claim when a later start asks for it.
    DataFolderClaim(const std::string& dataFolder, std::function<void()> comeForward);
    ~DataFolderClaim();
    DataFolderClaim(const DataFolderClaim&) = delete;
    DataFolderClaim& operator=(const DataFolderClaim&) = delete;

    // False when another program holds the folder (it has been asked to come forward).
    bool held() const { return held_; }

private:
    bool held_ = false;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> comeForward_;
};

}  // namespace zv
