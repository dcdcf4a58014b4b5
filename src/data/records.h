#pragma once

// Every record type of the store.
#include "data/inventory_records.h"
#include "data/promotion_records.h"
#include "data/receivables_records.h"
#include "data/record_fields.h"
#include "data/record_codes.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"
