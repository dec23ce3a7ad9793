// The two prints of the main window's "Editions" menu, in the interface language with the
// letterhead that names the wilaya alone: the numbered material (mat_num_A.RPT / mat_num_f.rpt,
// whose template lists the items in service that carry a serial number) and the recap by
// article (rec_ar_A.RPT / rec_ar_f.rpt, the items in service counted per designation key in
// Tempon1).
#pragma once

#include "common/window_designs/print.h"
#include "inventory/reports/lookups.h"

namespace reports {

// mnu_mat_num.
common::PrintOutcome printNumberedMaterial(const Output& output = {});
// mnu_recap_article: "Auncune Désignation" when no item is in service.
common::PrintOutcome printRecapByArticle(const Output& output = {});

QString numberedMaterialTemplate(bool arabic);
QString recapByArticleTemplate(bool arabic);

}  // namespace reports
