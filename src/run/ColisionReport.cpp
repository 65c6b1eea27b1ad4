/*
 * Forwards body contacts to the hero, dropping them while zarbop is null.
 */
#include "run/ColisionReport.h"

#include "run/ZarboController.h"

void ColisionReport::OnContact(engine::Collider2D& /*own*/, engine::Collider2D& other) {
    if (zarbop)
        zarbop->CollisiReport(other);
}
