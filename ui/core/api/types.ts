// Shapes of the server's answers as far as the station core relies on them. The owning
// workflow modules check and narrow the fields they read; unknown members stay `unknown`.

/** Query parameters in key order; undefined and null values are left out. */
export type Query = Record<string, string | number | boolean | null | undefined>;

/** The server's JSON envelope. Some endpoints put their result fields beside `success`. */
export interface Envelope<T = unknown> {
  success: boolean;
  data?: T;
  [member: string]: unknown;
}

export interface Pagination {
  page: number;
  perPage: number;
  totalPages?: number;
  hasNext?: boolean;
  totalItems?: number;
}

/**
 * An order in either shape: the list shape may carry nested fields as JSON text, the detail shape
 * has them parsed. The core relies only on `id`; the packing modules type and read the rest.
 */
export interface OrderRecord {
  id: string;
  [field: string]: unknown;
}

export interface OrderPage {
  orders: OrderRecord[];
  pagination?: Pagination;
}

export type TenantRole = "owner" | "admin" | "member" | "shop_user";

/** Read defensively by the session handling, which proves the tenant before trusting it. */
export interface MeTenantData {
  user?: Record<string, unknown>;
  currentTenant?: Record<string, unknown> | null;
  availableTenants?: unknown[];
}

export interface SwitchTenantData {
  tenant?: Record<string, unknown>;
  role?: TenantRole | string;
}
