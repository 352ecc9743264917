// What other features may use of the accounts feature.
export { AccountMenu } from './AccountMenu';
export { confirmLogout } from './confirm_logout';
export { InsecureServerWarning } from './InsecureServerWarning';
export { serverHost } from './server_host';
