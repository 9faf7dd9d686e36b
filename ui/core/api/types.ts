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
 * has them parsed. The core relies only on `id`; the packing rules (OrderRecord) type and read the rest.
 */
export interface ApiOrder {
  id: string;
  [field: string]: unknown;
}

export interface OrderPage {
  orders: ApiOrder[];
  pagination?: Pagination;
}

/** The roles of a tenant membership. */
export const TENANT_ROLES = ["owner", "admin", "member", "shop_user"] as const;
export type TenantRole = (typeof TENANT_ROLES)[number];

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
