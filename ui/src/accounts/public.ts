// What other features may use of the accounts feature.
export { AccountMenu } from './AccountMenu';
