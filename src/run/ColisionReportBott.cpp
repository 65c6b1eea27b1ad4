/*
 * Forwards feet contacts to the hero, dropping them while zarbop is null.
 */
#include "run/ColisionReportBott.h"

#include "run/ZarboController.h"

void ColisionReportBott::OnContact(engine::Collider2D& /*own*/, engine::Collider2D& other) {
    if (zarbop)
        zarbop->CollisiReportBottom(other);
}
