#pragma once
// The program's one settings object: the machine-settings folder of the program, the
// database mode and its label, the connection setting, the program and template folders,
// the spreadsheet version, the two feed distributor IDs the user chooses, and the user.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/clsPermission.h"
#include "platform/basic/Variant.h"

class CRegistry;

class clsAppSetting {
public:
    clsAppSetting();

    std::string RegistryRoot() const { return "SOFTWARE\\ZEV\\LedgraTest"; }
    int32_t DBMode() const { return dbMode_; }
    void setDBMode(int32_t mode) { dbMode_ = mode; }
    std::string DBModeString() const;
    // Deletes the value "DBMode" of the program's machine-settings key (the argument is unused).
    void SaveDBMode(int32_t unused);
    // Deletes the value "InstallDir" (the argument is unused).
    void setInstallDir(const std::string& unused);
    std::string InstallDir() const;
    // The workbook engine is part of the program; it answers as a current spreadsheet version.
    std::string ExcelVersion() const { return excelVersion_; }
    // The "templates" folder in the program's folder (LEDGRA_TEMPLATES_DIR when set), or Empty
    // after telling the user that the folder is missing.
    basic::Variant TemplateDir() const;
    // The database connection: a setting (environment, settings file or the default embedded file).
    std::string Connection() const;
    int32_t KPXDistroID() const;
    void setKPXDistroID(int32_t id);
    int32_t TamberDistroID() const;
    void setTamberDistroID(int32_t id);
    const std::shared_ptr<clsPermission>& Permissions() const { return permissions_; }

private:
    std::unique_ptr<CRegistry> GetReg() const;

    int32_t dbMode_ = 0;
    std::shared_ptr<clsPermission> permissions_ = std::make_shared<clsPermission>();
    std::string excelVersion_ = "16.0";
};
